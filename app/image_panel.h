#pragma once

#include "app/button_look.h"

#include <QWidget>

class QPushButton;

namespace lumeva {

struct LayoutObject;

// The picture panel: inversion, background and the two flips.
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

private:
    QPushButton* invert_ = nullptr;
    QPushButton* background_ = nullptr;
    QPushButton* flip_h_ = nullptr;
    QPushButton* flip_v_ = nullptr;
};

}  // namespace lumeva
