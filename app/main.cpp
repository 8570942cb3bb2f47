// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/after_first_paint.h"
#include "app/app.h"
#include "app/app_icon.h"
#include "app/editor_arguments.h"
#include "app/facilities.h"
#include "model/install_paths.h"
#include "model/language.h"
#include "model/qt_messages.h"
#include "model/translate.h"
#include "model/version_text.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// With LUMEVA_FIRST_PAINT set, the editor writes "painted" to standard output
// once its window has been painted for the first time, and with the value
// "exit" quits then; the start-up benchmark measures by it.
class FirstPaintReport : public QObject {
public:
    explicit FirstPaintReport(bool quit) : quit_(quit) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!done_ && event->type() == QEvent::Paint) {
            done_ = true;
            // Reported once the paint has been handled and put on screen.
            QTimer::singleShot(0, this, [this] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                if (quit_) QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool quit_;
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    // Answered before the toolkit starts, so it works without a display.
    const std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
    lumeva::EditorArguments arguments = lumeva::parse_editor_arguments(words);
    using Action = lumeva::EditorArguments::Action;
    if (arguments.action != Action::Open) {
        // Only what is printed here needs the catalogues; the window loads its own.
        lumeva::load_translations();
        arguments = lumeva::parse_editor_arguments(words);
    }
    switch (arguments.action) {
    case Action::Help: std::fputs(lumeva::editor_usage().c_str(), stdout); return 0;
    case Action::Version: std::fputs(lumeva::version_text("lumeva").c_str(), stdout); return 0;
    case Action::Misuse:
        std::fprintf(stderr, "lumeva: %s\n%s", arguments.problem.c_str(), lumeva::editor_usage().c_str());
        return 2;
    case Action::Open: break;
    }
    if (lumeva::editor_display_missing(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                       std::getenv("WAYLAND_DISPLAY"))) {
        lumeva::load_translations();
        std::fprintf(stderr, "lumeva: %s\n",
                     lumeva::tr_text("main", "Keine grafische Anzeige erreichbar (DISPLAY ist nicht gesetzt); der Editor "
                                             "braucht eine. Für Layouts ohne Fenster gibt es lumeva-cli.")
                         .c_str());
        return 1;
    }
    // A fatal message of the toolkit (a display that does not answer) is printed
    // and ends the editor with exit code 1, from the start on.
    lumeva::install_qt_message_handler();
    // The probe runs before the toolkit and the camera library are started.
    const lumeva::Facilities facilities = lumeva::probe_facilities();
    QApplication application(argc, argv);
    lumeva::set_desktop_entry_name();
    // The editor writes no log: decoder warnings about a broken picture and the
    // like are dropped, the user sees the outcome in the window.

    // Our texts in English when the system language is not German. In German
    // the toolkit's own texts (file dialogs, message box buttons) are German
    // too, like the rest of the window; without their translation files they
    // stay English.
    QTranslator toolkit_texts;
    if (lumeva::load_translations(QCoreApplication::applicationDirPath().toStdString()) == lumeva::Language::German) {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        if (toolkit_texts.load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            application.installTranslator(&toolkit_texts);
    }

    lumeva::AppOptions options;
    options.facilities = facilities;
    options.base_dir = lumeva::asset_base_dir(QCoreApplication::applicationDirPath().toStdString(), "Icons");
    lumeva::App window(std::move(options));
    // Right after the first paint (and after the paint report, hooked later):
    // the window's icon for the window manager, and the object panels, ready
    // before the first click selects an object.
    lumeva::after_first_paint(&window, [&window] {
        lumeva::set_application_icon();
        window.build_panels();
    });
    std::unique_ptr<FirstPaintReport> first_paint;
    if (qEnvironmentVariableIsSet("LUMEVA_FIRST_PAINT")) {
        first_paint = std::make_unique<FirstPaintReport>(qgetenv("LUMEVA_FIRST_PAINT") == "exit");
        application.installEventFilter(first_paint.get());
    }
    window.show();
    // A layout named on the command line is opened at once.
    if (!arguments.layout.empty()) window.open_layout_file(arguments.layout);
    return application.exec();
}
