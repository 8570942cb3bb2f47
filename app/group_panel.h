// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/button_look.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace lumeva {

class NumberEntry;
class RotationRow;

// The panel of several selected objects: how many, the position of their group
// (x and y entries that move them all), the properties all their kinds share
// (background, inversion), whose buttons change all of them, and the rotation
// row, which turns each of them about its own centre.
class GroupPanel : public QWidget {
    Q_OBJECT
public:
    GroupPanel(const IconSource& icons, QWidget* parent);

    // What the panel shows: the number of objects, the group's top-left corner
    // (none when none of them draws), and the shared properties' current words
    // (none hides the button: not every kind has it).
    struct Shown {
        int count = 0;
        std::optional<std::pair<int, int>> position;
        std::optional<QString> background;
        std::optional<bool> invert;
        std::optional<int> rotation;  // none when they are turned differently
    };
    void refill(const Shown& shown);
    QString x_text() const;
    QString y_text() const;
    RotationRow* rotation_row() const { return rotation_; }

signals:
    void position_entered();
    void entry_left();
    void background_toggled();
    void invert_toggled();

private:
    QLabel* count_ = nullptr;
    NumberEntry* x_ = nullptr;
    NumberEntry* y_ = nullptr;
    QPushButton* background_ = nullptr;
    QPushButton* invert_ = nullptr;
    RotationRow* rotation_ = nullptr;
};

}  // namespace lumeva
