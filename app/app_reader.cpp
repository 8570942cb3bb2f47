#include "app/app.h"

#include "model/errors.h"
#include "render/tag_bitmap.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

namespace lumeva {

namespace {

QString _trimmed_text(const QComboBox* combo)
{
    return combo->currentText().trimmed();
}

void _set_combo_text(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index);
}

}  // namespace

bool App::refresh()
{
    const std::vector<std::string> previous = available_readers;
    const QString remembered = _trimmed_text(reader_combo);
    available_readers = reader_ ? reader_->list_readers() : std::vector<std::string>{};

    QSignalBlocker block(reader_combo);
    reader_combo->clear();
    for (const auto& name : available_readers) reader_combo->addItem(QString::fromStdString(name));
    if (!available_readers.empty()) {
        const bool still_there = std::find(available_readers.begin(), available_readers.end(),
                                           remembered.toStdString()) != available_readers.end();
        _set_combo_text(reader_combo, still_there ? remembered : QString::fromStdString(available_readers.front()));
    } else {
        reader_combo->setCurrentIndex(-1);
    }
    return available_readers != previous;
}

void App::refresh_readers_periodic()
{
    try {
        if (refresh()) {
            const QString name = _trimmed_text(reader_combo);
            setWindowTitle(name.isEmpty() ? QString(WINDOW_TITLE) : QString(WINDOW_TITLE) + " - " + name);
        }
    } catch (...) {
        // One failed run does not stop the polling.
    }
    QTimer::singleShot(1000, this, [this] { refresh_readers_periodic(); });
}

void App::auto_connect()
{
    if (available_readers.empty()) refresh();
    if (available_readers.empty()) throw LumevaError("Kein Reader gefunden");
    QString chosen = _trimmed_text(reader_combo);
    if (chosen.isEmpty()) chosen = QString::fromStdString(available_readers.front());
    _set_combo_text(reader_combo, chosen);
    if (!reader_) throw LumevaError("Nicht verbunden: Reader nicht gefunden");

    std::string last_failure;
    for (int attempt = 0; attempt < 3; ++attempt) {
        reader_->disconnect();
        _pause(0.35);
        try {
            reader_->connect(chosen.toStdString());
            return;
        } catch (const std::exception& e) {
            last_failure = e.what();
        }
        reader_->disconnect();
        _pause(0.5);
    }
    throw LumevaError("Nicht verbunden: " + last_failure);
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
        _pause(0.25);
        reader_->send_picksmart_image(bitmap, 0.025);
        update_preview();
    } catch (const std::exception& e) {
        show_error(QString::fromUtf8(e.what()));
    }
    try {
        if (reader_) reader_->disconnect();
    } catch (...) {
    }
    set_send_button_busy(false);
}

}  // namespace lumeva
