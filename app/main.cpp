#include "app/app.h"
#include "app/facilities.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv)
{
    // The probe runs before the toolkit and the camera library are started.
    const lumeva::Facilities facilities = lumeva::probe_facilities();
    QApplication application(argc, argv);
    // The editor writes no log: decoder warnings about a broken picture and the
    // like are dropped, the user sees the outcome in the window.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});

    // The toolkit's own texts (file dialogs, message box buttons) in German, like
    // the rest of the window; without the translation files they stay English.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator toolkit_texts;
    if (toolkit_texts.load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&toolkit_texts);

    lumeva::AppOptions options;
    options.facilities = facilities;
    options.base_dir = QCoreApplication::applicationDirPath().toStdString();
    lumeva::App window(std::move(options));
    window.show();
    // A layout named on the command line is opened at once.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) window.open_layout_file(arguments.at(1).toStdString());
    return application.exec();
}
