// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/button_look.h"

#include <QWidget>

class QPushButton;

namespace lumeva {

struct LayoutObject;
class NumberEntry;

// The rectangle panel: fill and outline colours and the outline width.
class RectPanel : public QWidget {
    Q_OBJECT
public:
    RectPanel(const IconSource& icons, QWidget* parent);

    void refill(const LayoutObject& obj);
    QString stroke_width_text() const;

signals:
    void fill_toggled();
    void stroke_toggled();
    void stroke_width_stepped(int delta);
    void stroke_width_entered();

private:
    QPushButton* fill_ = nullptr;
    QPushButton* stroke_ = nullptr;
    NumberEntry* width_entry_ = nullptr;
};

}  // namespace lumeva
