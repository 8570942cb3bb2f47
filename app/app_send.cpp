// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "render/tag_bitmap.h"

#include <QEvent>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

#include <chrono>
#include <exception>

// The send: composed on the GUI thread, connected and transferred on a worker
// thread with a reader client of the send's own. Progress and the outcome come back
// as queued calls on the GUI thread.
namespace lumeva {

namespace {

// The bar's text as given, shortened in the middle (a long reader name) to fit
// the bar; QProgressBar would read "%p" and friends in it.
QString _bar_format(const QProgressBar* bar, const std::string& text)
{
    const QString fitted =
        bar->fontMetrics().elidedText(QString::fromStdString(text), Qt::ElideMiddle, bar->width() - 12);
    return QString(fitted).replace('%', "%%");
}

}  // namespace

void App::_lock_while_writing(bool busy)
{
    try {
        set_button_background(btn_send_top, busy ? BTN_BUSY : "white");
        set_button_relief(btn_send_top, "flat");
        btn_send_top->setEnabled(!busy);
        // An entry that loses the focus here applies nothing: what it holds is
        // applied when the user leaves it after the send.
        PanelContext::Switching switching(panels_);
        writing_locked_ = busy;
        for (QWidget* part : locked_while_writing_) part->setEnabled(!busy);
    } catch (...) {
    }
}

void App::_set_send_running(bool running)
{
    sending_ = running;
    _lock_while_writing(running);
}

void App::send_picksmart_ui()
{
    if (sending_ || series_running()) return;
    // What is sent is the layout at this moment; its codes are read back from that
    // picture first, and an unreadable one is sent only when the user says so.
    std::vector<std::uint8_t> bitmap;
    try {
        // The preview's picture; an object that cannot be drawn is left out of
        // it, when the user agrees.
        bitmap = image_to_dmn_bytes(preview_->current());
        if (!confirm_codes_readable(tr("Trotzdem senden?"))) return;
    } catch (const std::exception& e) {
        show_error(QString::fromUtf8(e.what()));
        return;
    }
    _set_send_running(true);
    _selection_from_combo();
    ++send_generation_;
    _show_send_progress(SendProgress{});

    SendOutcome start{reader_selection_, {}, 0, {}};
    try {
        // A client of its own, over a PC/SC context of its own, lives as long as
        // the send; the window's client goes on serving the reader polling.
        auto client = std::make_unique<PcscClient>([](const std::string&) {}, pcsc_api_(), pcsc_sleeper_);
        client->set_progress([this](const SendProgress& progress) {
            QMetaObject::invokeMethod(this, [this, progress] { _show_send_progress(progress); }, Qt::QueuedConnection);
        });
        send_worker_ = std::thread([this, client = std::move(client), outcome = std::move(start),
                                    bitmap = std::move(bitmap)]() mutable {
            const auto began = std::chrono::steady_clock::now();
            try {
                outcome.uid = send_to_tag(*client, outcome.selection, bitmap);
            } catch (const std::exception& e) {
                outcome.error = e.what();
                if (outcome.error.empty()) outcome.error = tr("Unerwarteter Fehler").toStdString();
            } catch (...) {
                outcome.error = tr("Unerwarteter Fehler").toStdString();
            }
            // Disconnects and releases the context before the window hears of the end.
            client.reset();
            outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            QMetaObject::invokeMethod(this, [this, outcome] { _on_send_finished(outcome); }, Qt::QueuedConnection);
        });
    } catch (const std::exception&) {
        // No client or no thread to be had: nothing was connected.
        send_progress->hide();
        _set_send_running(false);
        show_error(tr("Der Sendevorgang konnte nicht gestartet werden"));
    }
}

void App::_show_send_progress(const SendProgress& progress)
{
    if (!sending_) return;
    const bool transferring = progress.phase == SendProgress::Phase::transferring && progress.frames > 0;
    send_progress->setFormat(_bar_format(send_progress, progress_text(progress)));
    send_progress->setRange(0, transferring ? progress.frames : 1);
    send_progress->setValue(transferring ? progress.frame : 0);
    send_progress->show();
}

void App::_join_send_worker()
{
    if (send_worker_.joinable()) send_worker_.join();
}

void App::_on_send_finished(const SendOutcome& outcome)
{
    _join_send_worker();
    // The attempts may have refreshed the list or settled the choice.
    reader_selection_ = outcome.selection;
    _combo_from_selection();
    if (outcome.error.empty()) {
        send_progress->setFormat(_bar_format(send_progress, sent_text(reader_selection_.text, outcome.seconds, outcome.uid)));
        send_progress->setRange(0, 1);
        send_progress->setValue(1);
        send_progress->show();
        const int generation = send_generation_;
        poll_timer_(SENT_MESSAGE_MS, [this, generation] {
            if (generation == send_generation_ && !sending_) send_progress->hide();
        });
    } else {
        send_progress->hide();
    }
    _set_send_running(false);
    if (!outcome.error.empty()) show_error(QString::fromUtf8(outcome.error.c_str()));
    if (close_after_send_) {
        close_after_send_ = false;
        close_confirmed_ = true;
        close();
    }
}

bool App::_locked_while_sending(QObject* watched, QEvent* event) const
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        break;
    default:
        return false;
    }
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this) return false;
    // Scrolling by the scroll bar and closing with Ctrl+Q still work.
    QScrollBar* bar = main_scrollbar();
    if (w == bar || bar->isAncestorOf(w)) return false;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
        event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (key->key() == Qt::Key_Q && mods == Qt::ControlModifier) return false;
    }
    return true;
}

}  // namespace lumeva
