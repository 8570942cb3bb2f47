// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"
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

#include <cstdio>
#include <cstring>
#include <memory>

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
    if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        lumeva::load_translations();
        if (std::strcmp(argv[1], "--version") == 0) {
            std::fputs(lumeva::version_text("lumeva").c_str(), stdout);
        } else {
            std::fputs(lumeva::tr_text("main",
                                       "Aufruf: lumeva [LAYOUT.lumeva]\n"
                                       "Öffnet den Editor, mit LAYOUT.lumeva geladen, wenn angegeben.\n"
                                       "  --version  die Version ausgeben\n")
                           .c_str(),
                       stdout);
        }
        return 0;
    }
    // The probe runs before the toolkit and the camera library are started.
    const lumeva::Facilities facilities = lumeva::probe_facilities();
    QApplication application(argc, argv);
    // The editor writes no log: decoder warnings about a broken picture and the
    // like are dropped, the user sees the outcome in the window. A fatal message
    // of the toolkit is printed and ends the editor with exit code 1.
    lumeva::install_qt_message_handler();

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
    std::unique_ptr<FirstPaintReport> first_paint;
    if (qEnvironmentVariableIsSet("LUMEVA_FIRST_PAINT")) {
        first_paint = std::make_unique<FirstPaintReport>(qgetenv("LUMEVA_FIRST_PAINT") == "exit");
        application.installEventFilter(first_paint.get());
    }
    window.show();
    // A layout named on the command line is opened at once.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) window.open_layout_file(arguments.at(1).toStdString());
    return application.exec();
}
