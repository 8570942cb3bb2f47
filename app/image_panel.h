// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/button_look.h"

#include <QWidget>

class QComboBox;
class QPushButton;
class QSlider;

namespace lumeva {

struct LayoutObject;

// The picture panel: inversion, background, the two flips, and below them the
// shading (threshold or a dither) with its threshold slider.
class ImagePanel : public QWidget {
    Q_OBJECT
public:
    ImagePanel(const IconSource& icons, QWidget* parent);

    void refill(const LayoutObject& obj);

signals:
    void invert_toggled();
    void background_toggled();
    void flipped_horizontally();
    void flipped_vertically();
    void dither_chosen(int index);      // index into ALL_DITHERS
    void threshold_moved(int value);    // 1..254

private:
    QPushButton* invert_ = nullptr;
    QPushButton* background_ = nullptr;
    QPushButton* flip_h_ = nullptr;
    QPushButton* flip_v_ = nullptr;
    QComboBox* dither_ = nullptr;
    QSlider* threshold_ = nullptr;
};

}  // namespace lumeva
