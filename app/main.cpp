#include "app/app.h"
#include "app/facilities.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The probe runs before the toolkit and the camera library are started.
    const lumeva::Facilities facilities = lumeva::probe_facilities();
    QApplication application(argc, argv);
    lumeva::AppOptions options;
    options.facilities = facilities;
    options.base_dir = QCoreApplication::applicationDirPath().toStdString();
    lumeva::App window(std::move(options));
    window.show();
    return application.exec();
}
