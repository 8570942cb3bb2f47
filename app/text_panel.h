// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/button_look.h"
#include "model/text_align.h"
#include "model/text_box.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace lumeva {

struct LayoutObject;
class FreeTextBox;
class NumberEntry;
class RotationRow;

// The text panel: the text box (in a frame of its own above the panel) and the
// rows of font, style, size, line spacing, colours, alignment, the fixed box
// (its fit and vertical alignment) and rotation.
class TextPanel : public QWidget {
    Q_OBJECT
public:
    TextPanel(const IconSource& icons, QWidget* parent, QWidget* text_box_holder);

    // Shows the object; a text box that already shows its text keeps its
    // cursor and its own undo history.
    void refill(const LayoutObject& obj);
    void clear();
    FreeTextBox* text_box() const { return text_box_; }
    RotationRow* rotation_row() const { return rotation_; }
    QString text() const;
    // True while the object's text is too unwieldy for the text box (a line of
    // tens of thousands of characters, a run of combining marks longer than any
    // script needs): the box then shows a note instead and is read-only, and the
    // text stays as it is.
    bool text_locked() const { return text_locked_; }
    QString font_size_text() const;
    QString line_spacing_text() const;

signals:
    void text_edited();
    void text_left();
    void font_family_toggled();
    void bold_toggled();
    void italic_toggled();
    void underline_toggled();
    void strike_toggled();
    void font_size_stepped(int delta);
    void font_size_entered();
    void line_spacing_stepped(int delta);
    void line_spacing_entered();
    void colour_toggled();
    void background_toggled();
    void align_chosen(TextAlign align);
    void box_toggled(bool on);
    void fit_chosen(TextFit fit);
    void valign_chosen(TextValign valign);

private:
    FreeTextBox* text_box_ = nullptr;
    QPushButton* font_family_ = nullptr;
    QPushButton* bold_ = nullptr;
    QPushButton* italic_ = nullptr;
    QPushButton* underline_ = nullptr;
    QPushButton* strike_ = nullptr;
    NumberEntry* font_entry_ = nullptr;
    NumberEntry* gap_entry_ = nullptr;
    QPushButton* colour_ = nullptr;
    QPushButton* background_ = nullptr;
    QPushButton* align_left_ = nullptr;
    QPushButton* align_center_ = nullptr;
    QPushButton* align_right_ = nullptr;
    QCheckBox* box_ = nullptr;
    QComboBox* fit_ = nullptr;
    QPushButton* valign_top_ = nullptr;
    QPushButton* valign_middle_ = nullptr;
    QPushButton* valign_bottom_ = nullptr;
    RotationRow* rotation_ = nullptr;
    bool text_locked_ = false;
};

}  // namespace lumeva
