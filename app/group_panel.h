// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/button_look.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace lumeva {

class NumberEntry;

// The panel of several selected objects: how many, the position of their group
// (x and y entries that move them all), and the properties all their kinds
// share (background, inversion), whose buttons change all of them.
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
    };
    void refill(const Shown& shown);
    QString x_text() const;
    QString y_text() const;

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
};

}  // namespace lumeva
