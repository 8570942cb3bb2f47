#include "app/entries.h"

#include <QFont>
#include <QKeyEvent>

namespace lumeva {

NumberEntry::NumberEntry(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignCenter);
    setFont(QFont("Arial", 12));
    setStyleSheet("QLineEdit { background: #DEDCE0; border: none; }");
}

void NumberEntry::keyPressEvent(QKeyEvent* e)
{
    QLineEdit::keyPressEvent(e);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) emit apply_requested();
}

void NumberEntry::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    emit apply_requested();
}

FreeTextBox::FreeTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setStyleSheet("QPlainTextEdit { background: #DEDCE0; border: none; }");
}

void FreeTextBox::keyReleaseEvent(QKeyEvent* e)
{
    QPlainTextEdit::keyReleaseEvent(e);
    emit key_released();
}

void FreeTextBox::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    emit focus_lost();
}

}  // namespace lumeva
