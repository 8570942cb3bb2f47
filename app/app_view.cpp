// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panel_parts.h"
#include "app/app.h"

#include "app/button_look.h"
#include "app/preview_canvas.h"
#include "model/display.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

// The view of the preview: the 1-bit view toggle, the zoom and the preview
// area that scrolls the larger zooms.
namespace lumeva {

namespace {

const char* TAG_VIEW_KEY = "preview/tag_view";
const char* ZOOM_KEY = "preview/zoom";
constexpr int WINDOW_MIN_W = 430;
constexpr int SECTION_MARGINS = 2 * 14;

QString _zoom_label(int factor)
{
    return factor == PreviewZoom::FIT ? App::tr("Einpassen") : QStringLiteral("%1×").arg(factor);
}

}  // namespace

void App::_read_view_settings()
{
    const bool tag_view = settings_->value(TAG_VIEW_KEY, false).toBool();
    // A zoom that is not one of the steps (an edited file) is "fit".
    PreviewZoom zoom;
    const int factor = settings_->value(ZOOM_KEY, PreviewZoom::FIT).toInt();
    if (std::find(PreviewZoom::STEPS.begin(), PreviewZoom::STEPS.end(), factor) != PreviewZoom::STEPS.end())
        zoom = {factor};
    preview_ = std::make_unique<Preview>(
        events_, [this](std::optional<ObjectStore>& filled) -> const ObjectStore& { return _shown_layout(filled); },
        zoom, tag_view);
    connect(preview_.get(), &Preview::view_changed, this, [this] { _on_view_changed(); });
    connect(preview_.get(), &Preview::composed, this, [this] { _on_preview_composed(); });
}

void App::_build_view_row(QVBoxLayout* section)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 4);
    row->setSpacing(6);
    row->addStretch(1);
    btn_tag_view = make_icon_button(nullptr, QStringLiteral("1-Bit"), [this] { preview_->set_tag_view(!preview_->tag_view()); }, 32, 32);
    btn_tag_view->setObjectName("btn_tag_view");
    apply_button_icon(btn_tag_view, "tag_view", QStringLiteral("1-Bit"), QSize(24, 24));
    row->addWidget(btn_tag_view);

    zoom_combo = new QComboBox;
    zoom_combo->setObjectName("zoom_combo");
    open_as_plain_list(zoom_combo);
    zoom_combo->setFocusPolicy(Qt::NoFocus);
    zoom_combo->setToolTip(tr("Zoom (Strg + Mausrad, Strg++, Strg+-, Strg+0)"));
    for (int f : PreviewZoom::STEPS) zoom_combo->addItem(_zoom_label(f), f);
    connect(zoom_combo, &QComboBox::activated, this, [this](int index) {
        run_guarded([&] { preview_->set_zoom({zoom_combo->itemData(index).toInt()}); });
    });
    row->addWidget(zoom_combo);
    row->addStretch(1);
    section->addLayout(row);
    _update_view_controls();
}

void App::_update_view_controls()
{
    if (btn_tag_view) {
        set_button_relief(btn_tag_view, preview_->tag_view() ? "sunken" : "flat");
        btn_tag_view->setToolTip(toggle_tooltip(tr("Tag-Ansicht"), preview_->tag_view()));
    }
    if (zoom_combo) {
        const int index = zoom_combo->findData(preview_->zoom().factor);
        if (index >= 0) zoom_combo->setCurrentIndex(index);
    }
}

void App::_on_view_changed()
{
    settings_->setValue(TAG_VIEW_KEY, preview_->tag_view());
    settings_->setValue(ZOOM_KEY, preview_->zoom().factor);
    settings_->sync();
    _update_view_controls();
    _fit_preview_area();
}

// The preview area shows the whole canvas when the screen has room for it and
// scrolls it otherwise; the window widens to hold the area, within the screen.
void App::_fit_preview_area()
{
    if (!preview_area || !preview_canvas) return;
    const QScreen* screen = this->screen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    const int max_w = std::max(PREVIEW_W + 2 * PreviewCanvas::BORDER, avail.width() - SECTION_MARGINS - 40);
    const int max_h = std::max(PREVIEW_H + 2 * PreviewCanvas::BORDER, avail.height() / 2);
    const int bar = preview_area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int cw = preview_->zoom().width() + 2 * PreviewCanvas::BORDER;
    const int ch = preview_->zoom().height() + 2 * PreviewCanvas::BORDER;
    int w = std::min(cw, max_w);
    int h = std::min(ch, max_h);
    // A scroll bar on one axis takes room from the other.
    if (cw > max_w) h = std::min(ch + bar, max_h);
    if (ch > max_h) w = std::min(cw + bar, max_w);
    preview_area->setFixedSize(w, h);

    // The window follows the zoom, but keeps a width the user gave it that holds the area.
    const int window_w = std::max(WINDOW_MIN_W, w + SECTION_MARGINS);
    setMinimumSize(window_w, 1);
    if (width() < window_w || width() == fitted_window_w_) resize(window_w, height());
    fitted_window_w_ = window_w;

    // The window grows in height as the area does, so the panels below it stay
    // in view as at "Einpassen", up to the screen's height; a height the user
    // gave it in between is the new start.
    const int grow = h - (PREVIEW_H + 2 * PreviewCanvas::BORDER);
    if (height() != fitted_window_h_) base_window_h_ = height() - fitted_grow_;
    const int frame = std::max(0, frameGeometry().height() - height());
    const int room = std::max(base_window_h_, avail.height() - frame);
    const int window_h = std::clamp(base_window_h_ + grow, 1, room);
    if (window_h != height()) resize(width(), window_h);
    fitted_window_h_ = window_h;
    fitted_grow_ = window_h - base_window_h_;
}

}  // namespace lumeva
