// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

// Scrolling of the main content, the application-wide mouse wheel and the
// window's keyboard shortcuts.
namespace lumeva {

QScrollBar* App::main_scrollbar() const
{
    return main_canvas->verticalScrollBar();
}

bool App::scrollbar_shown() const
{
    return main_canvas->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
}

void App::update_scroll_state()
{
    if (!main_canvas || !main_content) return;
    const int content_h = std::max(1, main_content->sizeHint().height());
    // Every row of the content stays reachable: scroll whenever it is taller than the view.
    const bool needed = content_h > main_canvas->height();
    if (needed) {
        if (!scrollbar_shown()) main_canvas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        if (scrollbar_shown()) main_canvas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        main_scrollbar()->setValue(0);
    }
}

bool App::_handle_wheel(QWidget* watched, QWheelEvent* event)
{
    const bool over_preview = preview_area && (watched == preview_area || preview_area->isAncestorOf(watched));
    const int step = -(event->angleDelta().y() / 120);
    // Ctrl + wheel over the preview zooms it.
    if (over_preview && (event->modifiers() & Qt::ControlModifier)) {
        if (step < 0) preview_->zoom_in();
        if (step > 0) preview_->zoom_out();
        return true;
    }
    // A zoomed preview taller than its area scrolls there first.
    QScrollBar* preview_bar = over_preview ? preview_area->verticalScrollBar() : nullptr;
    if (preview_bar && preview_bar->maximum() > 0) {
        preview_bar->setValue(preview_bar->value() + step * SCROLL_UNIT);
        return true;
    }
    if (!scrollbar_shown()) return true;
    if (step != 0) main_scrollbar()->setValue(main_scrollbar()->value() + step * SCROLL_UNIT);
    return true;
}

bool App::eventFilter(QObject* watched, QEvent* event)
{
    if ((sending_ || series_running()) && _locked_while_sending(watched, event)) return true;
    switch (event->type()) {
    case QEvent::Resize:
        // The content keeps the whole width of the window, so that nothing in
        // it moves when the scroll bar appears: the bar covers the right margin.
        if (watched == main_canvas && content_width_) content_width_->setMinimumWidth(main_canvas->width());
        [[fallthrough]];
    case QEvent::LayoutRequest:
        if (watched == main_canvas || watched == main_content)
            QTimer::singleShot(0, this, [this] { update_scroll_state(); });
        break;
    case QEvent::Wheel: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this) {
            try {
                return _handle_wheel(w, static_cast<QWheelEvent*>(event));
            } catch (...) {
                return true;
            }
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != this) break;
        // Only the first delivery, to the focused widget (or the window itself);
        // keys a widget passes on reach its parents too.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        if (w != target) break;
        bool consumed = false;
        run_guarded([&] { consumed = _handle_key(static_cast<QKeyEvent*>(event)); });
        if (consumed) return true;
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool App::_handle_key(QKeyEvent* event)
{
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return on_delete_key(event);
    case Qt::Key_Escape:
        return on_escape_key(event);
    case Qt::Key_D:
        if (mods == Qt::ControlModifier) return on_duplicate_key(event);
        return false;
    case Qt::Key_A:
        if (mods == Qt::ControlModifier) return on_select_all_key(event);
        return false;
    case Qt::Key_Z:
    case Qt::Key_Y:
        return on_history_key(event);
    case Qt::Key_Q:
        if (mods != Qt::ControlModifier) return false;
        close();
        return true;
    case Qt::Key_S:
        // Ctrl+S saves, Ctrl+Shift+S asks for the file; also while typing.
        if (mods != Qt::ControlModifier) return false;
        if (event->modifiers() & Qt::ShiftModifier)
            save_layout_as();
        else
            save_layout();
        return true;
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
        // An entry or the text box copies and pastes its own text.
        if (mods != Qt::ControlModifier || qobject_cast<QLineEdit*>(QApplication::focusWidget()) ||
            qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()))
            return false;
        if (event->key() == Qt::Key_V) return paste();
        copy_selection(event->key() == Qt::Key_X);
        return true;
    case Qt::Key_O:
        if (mods != Qt::ControlModifier) return false;
        load_layout();
        return true;
    case Qt::Key_N:
        if (mods != Qt::ControlModifier) return false;
        new_layout();
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:  // Ctrl++ where "+" lies on the "=" key
    case Qt::Key_Minus:
    case Qt::Key_0:
        return on_zoom_key(event);
    case Qt::Key_Left:
        return on_arrow_nudge(event, -1, 0);
    case Qt::Key_Right:
        return on_arrow_nudge(event, 1, 0);
    case Qt::Key_Up:
        return on_arrow_nudge(event, 0, -1);
    case Qt::Key_Down:
        return on_arrow_nudge(event, 0, 1);
    default:
        return false;
    }
}

bool App::on_zoom_key(QKeyEvent* event)
{
    // Shift may come with "+" on layouts that put it on a shifted key.
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods != Qt::ControlModifier) return false;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        preview_->zoom_in();
        return true;
    case Qt::Key_Minus:
        preview_->zoom_out();
        return true;
    default:
        preview_->set_zoom({PreviewZoom::FIT});
        return true;
    }
}

}  // namespace lumeva
