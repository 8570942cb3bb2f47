// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>

namespace lumeva {

// A single-line value entry that applies its text on Return and on focus loss.
// A number entry: applies on Return and when the focus leaves it. After Return
// its own typing history is cleared, so Ctrl+Z undoes the document's step.
class NumberEntry : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEntry(QWidget* parent = nullptr);

signals:
    void apply_requested();
    // After the apply of a focus loss: the typing into this entry has ended.
    void focus_left();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

// The keys pressed in a control and not yet released. A release counts only
// for a key pressed there: the release of the Enter that closed a message box
// above the control is none of its typing.
class PressedKeys {
public:
    void press(const QKeyEvent* e);
    // Whether the release ends a press seen here.
    bool release(const QKeyEvent* e);
    void clear() { keys_.clear(); }

private:
    QList<int> keys_;
};

// A content entry: also applies on the release of every key typed into it, so
// the object follows the typing; its text is left-aligned.
class ContentEntry : public NumberEntry {
    Q_OBJECT
public:
    explicit ContentEntry(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    PressedKeys pressed_;
};

// The multi-line text box: reports the release of every key typed into it and
// its focus loss.
class FreeTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit FreeTextBox(QWidget* parent = nullptr);

signals:
    void key_released();
    void focus_lost();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    PressedKeys pressed_;
};

// Shows text in the entry; an entry that already shows it keeps its cursor and
// its own undo history.
void show_text(QLineEdit* entry, const QString& text);
void show_text(QPlainTextEdit* box, const QString& text);

}  // namespace lumeva
