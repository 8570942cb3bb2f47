// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/image_panel.h"

#include "app/panel_parts.h"
#include "app/panel_words.h"
#include "model/layout_object.h"
#include "model/picture_shading.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace lumeva {

// Lays out the picture controls at fixed places and shows an object's values in them. User input
// leaves the panel as signals: the constructor wires each widget straight to one of the panel's
// own signals, and nothing here changes an object. Values come back through refill, which writes
// tooltips, shading and threshold into the widgets. The shading travels as a list index, so the
// entries must keep the order of ALL_DITHERS.
ImagePanel::ImagePanel(const IconSource& icons, QWidget* parent) : QWidget(parent)
{
    // Two rows of 44 with a gap of 6 make a height of 94, so the second row starts at y = 50.
    setFixedSize(340, 44 + 6 + 44);
    invert_ = panel_button(this, 0, icons, "INV", "invert", {});
    background_ = panel_button(this, 48, icons, "BG", "fill_black", {});
    flip_h_ = panel_button(this, 248, icons, "FH", "flip_h", {});
    flip_v_ = panel_button(this, 296, icons, "FV", "flip_v", {});
    invert_->setObjectName("btn_image_invert");
    background_->setObjectName("btn_image_background");
    flip_h_->setObjectName("btn_image_flip_h");
    flip_v_->setObjectName("btn_image_flip_v");

    // The shading names in the order of ALL_DITHERS.
    dither_ = new QComboBox(this);
    dither_->setObjectName("image_dither");
    dither_->addItems({tr("Schwelle"), "Floyd-Steinberg", "Atkinson", tr("Raster")});
    dither_->setToolTip(tr("Graustufen umsetzen: Schwelle, Fehlerverteilung (Floyd-Steinberg, Atkinson) oder Raster"));
    dither_->setGeometry(0, 50, 140, 44);
    threshold_ = new QSlider(Qt::Horizontal, this);
    threshold_->setObjectName("image_threshold");
    threshold_->setRange(MIN_THRESHOLD, MAX_THRESHOLD);
    threshold_->setGeometry(150, 50, 190, 44);
    connect(dither_, &QComboBox::activated, this, &ImagePanel::dither_chosen);
    connect(threshold_, &QSlider::valueChanged, this, &ImagePanel::threshold_moved);
    connect(invert_, &QPushButton::clicked, this, &ImagePanel::invert_toggled);
    connect(background_, &QPushButton::clicked, this, &ImagePanel::background_toggled);
    connect(flip_h_, &QPushButton::clicked, this, &ImagePanel::flipped_horizontally);
    connect(flip_v_, &QPushButton::clicked, this, &ImagePanel::flipped_vertically);
    refill(LayoutObject{});  // the tooltips before the first object
}

void ImagePanel::refill(const LayoutObject& obj)
{
    invert_->setToolTip(toggle_tooltip(tr("Farben umkehren"), obj.invert.value_or(false)));
    background_->setToolTip(cycle_tooltip(tr("Hintergrund wechseln"), colour_word(obj.background, Colour::transparent)));
    flip_h_->setToolTip(toggle_tooltip(tr("Waagrecht spiegeln"), obj.flip_h.value_or(false)));
    flip_v_->setToolTip(toggle_tooltip(tr("Senkrecht spiegeln"), obj.flip_v.value_or(false)));
    // An absent shading counts as Threshold. The mode is settled first because threshold_of takes
    // it together with the stored value.
    const auto mode = obj.dither.value_or(Dither::Threshold);
    const int threshold = threshold_of(obj.threshold, mode);
    // Without the blockers, setValue would emit valueChanged and send the shown value back as
    // threshold_moved, as if the user had dragged. Both hold until refill returns.
    const QSignalBlocker quiet_mode(dither_);
    const QSignalBlocker quiet_threshold(threshold_);
    // A mode missing from ALL_DITHERS would leave the previous entry selected.
    for (std::size_t i = 0; i < ALL_DITHERS.size(); ++i)
        if (ALL_DITHERS[i] == mode) dither_->setCurrentIndex(static_cast<int>(i));
    threshold_->setValue(threshold);
    threshold_->setToolTip(tr("Helligkeitsschwelle: %1 (dunkler als die Schwelle wird schwarz)").arg(threshold));
}

}  // namespace lumeva
