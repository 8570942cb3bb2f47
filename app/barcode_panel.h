// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/button_look.h"
#include "model/barcode_type.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace lumeva {

struct LayoutObject;
class ContentEntry;
class NumberEntry;

// The barcode panel: content entry with the scan button and the missing-digits
// label, the type menu, the human-readable line (on or off, its size),
// background and inversion.
class BarcodePanel : public QWidget {
    Q_OBJECT
public:
    // The content frame: the entry row and, 2 pixels below it, the label.
    static constexpr int CONTENT_H = 44 + 2 + 18;
    static constexpr int HEIGHT = CONTENT_H + 6 + 44 + 6 + 44;

    BarcodePanel(const IconSource& icons, QWidget* parent);

    void refill(const LayoutObject& obj);
    // The missing-digits label for obj; empty for none.
    void show_missing_digits(const LayoutObject* obj);
    // The readability line under the entry, left of the missing digits; empty
    // for a code that reads.
    // The verdict of the code under its content: a warning, or a note when not;
    // the tooltip holds more (the line itself when empty).
    void show_verdict(const QString& line, bool warning = true, const QString& tooltip = {});
    ContentEntry* content_entry() const { return content_; }
    QString text_size_text() const;
    void show_text_size(int size);

signals:
    void content_edited();
    void content_left();
    void scan_requested();
    void type_chosen(BarcodeType type);
    void show_text_toggled();
    void text_size_stepped(int delta);
    void text_size_entered();
    void background_toggled();
    void invert_toggled();

private:
    ContentEntry* content_ = nullptr;
    QLabel* missing_ = nullptr;
    QLabel* verdict_ = nullptr;
    QComboBox* type_menu_ = nullptr;
    QPushButton* show_text_ = nullptr;
    NumberEntry* size_entry_ = nullptr;
    QPushButton* background_ = nullptr;
    QPushButton* invert_ = nullptr;
};

}  // namespace lumeva
