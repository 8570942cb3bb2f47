#include "app/app.h"

namespace lumeva {

void App::show_error(const QString& message)
{
    dialogs_->show_error(this, QStringLiteral("Fehler"), message);
}

void App::run_guarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        show_error(QString::fromUtf8(e.what()));
    } catch (...) {
        show_error(QStringLiteral("Unbekannter Fehler"));
    }
}

std::function<void()> App::guarded(std::function<void()> command)
{
    return [this, command = std::move(command)] { run_guarded(command); };
}

}  // namespace lumeva
