#include "app/image_panel.h"

#include "app/panel_parts.h"
#include "app/panel_words.h"
#include "model/layout_object.h"

#include <QPushButton>

namespace lumeva {

ImagePanel::ImagePanel(const IconSource& icons, QWidget* parent) : QWidget(parent)
{
    setFixedSize(340, 44);
    invert_ = panel_button(this, 0, icons, "INV", "invert", {});
    background_ = panel_button(this, 48, icons, "BG", "fill_black", {});
    flip_h_ = panel_button(this, 248, icons, "FH", "flip_h", {});
    flip_v_ = panel_button(this, 296, icons, "FV", "flip_v", {});
    invert_->setObjectName("btn_image_invert");
    background_->setObjectName("btn_image_background");
    flip_h_->setObjectName("btn_image_flip_h");
    flip_v_->setObjectName("btn_image_flip_v");
    connect(invert_, &QPushButton::clicked, this, &ImagePanel::invert_toggled);
    connect(background_, &QPushButton::clicked, this, &ImagePanel::background_toggled);
    connect(flip_h_, &QPushButton::clicked, this, &ImagePanel::flipped_horizontally);
    connect(flip_v_, &QPushButton::clicked, this, &ImagePanel::flipped_vertically);
    refill(LayoutObject{});  // the tooltips before the first object
}

void ImagePanel::refill(const LayoutObject& obj)
{
    invert_->setToolTip(toggle_tooltip("Farben umkehren", obj.invert.value_or(false)));
    background_->setToolTip(cycle_tooltip("Hintergrund wechseln", colour_word(obj.background, "transparent")));
    flip_h_->setToolTip(toggle_tooltip("Waagrecht spiegeln", obj.flip_h.value_or(false)));
    flip_v_->setToolTip(toggle_tooltip("Senkrecht spiegeln", obj.flip_v.value_or(false)));
}

}  // namespace lumeva
