// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/entries.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// The window's side of the editing document: every change of the layout runs
// as a document command; the panels, the preview, the history buttons and the
// title observe the document themselves. Here: the problem line and the verdict
// after a change of the selection, the title, and the question about unsaved
// changes.
namespace lumeva {

void App::_on_document_changed(const ChangeReport& report)
{
    // A change of the layout gets its problem line and verdict once the preview
    // has composed it; a change of the selection only needs no new picture.
    if (report.layout || report.order || !report.objects.empty()) return;
    _show_selected_problem();
    _check_codes_after();
}

void App::_update_title()
{
    const std::filesystem::path& path = document().path();
    QString title = path.empty() ? tr("Unbenannt") : QString::fromStdString(path.filename().string());
    title += QStringLiteral("[*] – ") + tr(WINDOW_TITLE);
    if (!title_reader_.isEmpty()) title += " - " + title_reader_;
    setWindowTitle(title);
}

QString App::shown_title() const
{
    QString title = windowTitle();
    return title.replace("[*]", isWindowModified() ? "*" : "");
}

void App::changeEvent(QEvent* event)
{
    // The unsaved marker needs its place in every title the window gets.
    if (event->type() == QEvent::WindowTitleChange && !windowTitle().contains("[*]"))
        setWindowTitle(windowTitle() + "[*]");
    QMainWindow::changeEvent(event);
}

namespace {

// Whether the focused entry or text box takes the undo (or redo) key itself.
bool _entry_takes_history_key(bool redo)
{
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return redo ? line->isRedoAvailable() : line->isUndoAvailable();
    if (auto* box = qobject_cast<QPlainTextEdit*>(focus))
        return redo ? box->document()->isRedoAvailable() : box->document()->isUndoAvailable();
    return false;
}

}  // namespace

bool App::on_history_key(QKeyEvent* event)
{
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods != Qt::ControlModifier) return false;
    const bool redo_key = event->key() == Qt::Key_Y || (event->modifiers() & Qt::ShiftModifier);
    if (_entry_takes_history_key(redo_key)) return false;
    if (redo_key)
        document().redo();
    else
        document().undo();
    return true;
}

bool App::confirm_discard(const QString& title)
{
    // An unchanged layout is on disk (or empty): nothing to ask.
    if (!document().modified()) return true;
    switch (dialogs_->ask_save_changes(this, title, tr("Änderungen speichern?"))) {
    case SaveChoice::Save:
        return save_layout();
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        return false;
    }
    return false;
}

void App::closeEvent(QCloseEvent* event)
{
    bool close = true;
    if (document().modified() && !close_confirmed_) {
        close = false;
        run_guarded([&] { close = confirm_discard(tr("Beenden")); });
    }
    close_confirmed_ = false;
    // The reader client must outlive the send's worker, and the transfer ends
    // within seconds: the window closes once the send has ended.
    if (close && sending_) {
        close_after_send_ = true;
        close = false;
    }
    if (close && !_series_allows_close(true)) close = false;
    if (close)
        event->accept();
    else
        event->ignore();
}

}  // namespace lumeva
