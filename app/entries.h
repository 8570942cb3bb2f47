#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

namespace lumeva {

// A single-line value entry that applies its text on Return and on focus loss.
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

// A content entry: also applies on every key release, so the object follows the
// typing; its text is left-aligned.
class ContentEntry : public NumberEntry {
    Q_OBJECT
public:
    explicit ContentEntry(QWidget* parent = nullptr);

protected:
    void keyReleaseEvent(QKeyEvent* e) override;
};

// The multi-line text box: reports every key release and its focus loss.
class FreeTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit FreeTextBox(QWidget* parent = nullptr);

signals:
    void key_released();
    void focus_lost();

protected:
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

// Shows text in the entry; an entry that already shows it keeps its cursor and
// its own undo history.
void show_text(QLineEdit* entry, const QString& text);
void show_text(QPlainTextEdit* box, const QString& text);

}  // namespace lumeva
