// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/entries.h"

#include <QFont>
#include <QKeyEvent>

namespace lumeva {

NumberEntry::NumberEntry(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignCenter);
    setFont(QFont("Arial", 12));
}

void NumberEntry::keyPressEvent(QKeyEvent* e)
{
    QLineEdit::keyPressEvent(e);
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return;
    emit apply_requested();
    // The value is the document's now: the entry's own typing history is spent,
    // so the next Ctrl+Z takes back the document's step, not the typing.
    if (isUndoAvailable() || isRedoAvailable()) {
        const int at = cursorPosition();
        setText(text());
        setCursorPosition(at);
    }
}

namespace {

// The focus really left the control: not just the window losing activation (a
// message box opening) or a popup menu appearing, after which it comes back.
bool _left_control(const QFocusEvent* e)
{
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

}  // namespace

void NumberEntry::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (_left_control(e)) {
        emit apply_requested();
        emit focus_left();
    }
}

void PressedKeys::press(const QKeyEvent* e)
{
    if (!keys_.contains(e->key())) keys_.append(e->key());
}

bool PressedKeys::release(const QKeyEvent* e)
{
    // An auto-repeated release is followed by another press of the same key.
    if (e->isAutoRepeat()) return keys_.contains(e->key());
    return keys_.removeOne(e->key());
}

ContentEntry::ContentEntry(QWidget* parent) : NumberEntry(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ContentEntry::keyPressEvent(QKeyEvent* e)
{
    pressed_.press(e);
    NumberEntry::keyPressEvent(e);
}

void ContentEntry::keyReleaseEvent(QKeyEvent* e)
{
    NumberEntry::keyReleaseEvent(e);
    if (pressed_.release(e)) emit apply_requested();
}

void ContentEntry::focusOutEvent(QFocusEvent* e)
{
    // Keys released elsewhere (in a message box) end their press here too.
    pressed_.clear();
    NumberEntry::focusOutEvent(e);
}

FreeTextBox::FreeTextBox(QWidget* parent) : QPlainTextEdit(parent) {}

void FreeTextBox::keyPressEvent(QKeyEvent* e)
{
    pressed_.press(e);
    QPlainTextEdit::keyPressEvent(e);
}

void FreeTextBox::keyReleaseEvent(QKeyEvent* e)
{
    QPlainTextEdit::keyReleaseEvent(e);
    if (pressed_.release(e)) emit key_released();
}

void FreeTextBox::focusOutEvent(QFocusEvent* e)
{
    pressed_.clear();
    QPlainTextEdit::focusOutEvent(e);
    if (_left_control(e)) emit focus_lost();
}

void show_text(QLineEdit* entry, const QString& text)
{
    if (entry->text() != text) entry->setText(text);
}

void show_text(QPlainTextEdit* box, const QString& text)
{
    if (box->toPlainText() != text) box->setPlainText(text);
}

}  // namespace lumeva
