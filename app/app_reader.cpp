#include "app/app.h"

#include "render/tag_bitmap.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

namespace lumeva {

// The reader row's state lives in reader_selection_ (shared with the command line
// tool); the combo box shows it and the user's choice goes back into it.
void App::_selection_from_combo()
{
    reader_selection_.text = reader_combo->currentText().toStdString();
}

void App::_combo_from_selection()
{
    QSignalBlocker block(reader_combo);
    const auto& names = reader_selection_.available_readers;
    bool same = reader_combo->count() == static_cast<int>(names.size());
    for (int i = 0; same && i < reader_combo->count(); ++i)
        same = reader_combo->itemText(i).toStdString() == names[static_cast<std::size_t>(i)];
    if (!same) {
        reader_combo->clear();
        for (const auto& name : names) reader_combo->addItem(QString::fromStdString(name));
    }
    const QString text = QString::fromStdString(reader_selection_.text);
    reader_combo->setCurrentIndex(
        text.isEmpty() ? -1 : reader_combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

bool App::refresh()
{
    _selection_from_combo();
    const bool changed = reader_selection_.refresh(*pcsc);
    _combo_from_selection();
    return changed;
}

void App::refresh_readers_periodic()
{
    try {
        if (refresh()) {
            const QString name = reader_combo->currentText().trimmed();
            setWindowTitle(name.isEmpty() ? QString(WINDOW_TITLE) : QString(WINDOW_TITLE) + " - " + name);
        }
    } catch (...) {
        // One failed run does not stop the polling.
    }
    poll_timer_(READER_POLL_INTERVAL_MS, [this] { refresh_readers_periodic(); });
}

void App::auto_connect()
{
    _selection_from_combo();
    try {
        reader_selection_.auto_connect(*pcsc);
    } catch (...) {
        _combo_from_selection();
        throw;
    }
    _combo_from_selection();
}

void App::set_send_button_busy(bool busy)
{
    try {
        set_button_background(btn_send_top, busy ? BTN_BUSY : "white");
        set_button_relief(btn_send_top, "flat");
        btn_send_top->setEnabled(!busy);
    } catch (...) {
    }
    try {
        btn_send_top->repaint();
        QApplication::processEvents();
    } catch (...) {
    }
}

void App::send_picksmart_ui()
{
    set_send_button_busy(true);
    try {
        const RgbImage picture = _build_current_image();
        const auto bitmap = image_to_dmn_bytes(picture);
        auto_connect();
        pcsc->pause(SEND_CONNECT_PAUSE);
        pcsc->send_picksmart_image(bitmap, PICKSMART_HEADER, PICKSMART_PACKET_DELAY);
        update_preview();
    } catch (const std::exception& e) {
        show_error(QString::fromUtf8(e.what()));
    }
    try {
        pcsc->disconnect();
    } catch (...) {
    }
    // Clicks that arrived while the send blocked the event loop are still queued:
    // they go out now, to the disabled button, which drops them. Delivered after
    // re-enabling, they would start another send right away.
    try {
        QApplication::processEvents();
    } catch (...) {
    }
    set_send_button_busy(false);
}

}  // namespace lumeva
