// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/barcode_editor.h"
#include "app/barcode_panel.h"
#include "app/group_editor.h"
#include "app/group_panel.h"
#include "app/image_editor.h"
#include "app/image_panel.h"
#include "app/panel_switcher.h"
#include "app/qr_editor.h"
#include "app/qr_panel.h"
#include "app/rect_editor.h"
#include "app/rect_panel.h"
#include "app/rotation_editor.h"
#include "app/rotation_row.h"
#include "app/text_editor.h"
#include "app/text_panel.h"

#include <QVBoxLayout>

// The editor area: the object panels in their frames, each with its editor, and
// the switcher that shows the frames of the selected object's kind.
namespace lumeva {

namespace {

// A panel frame: full width with its placement margins, the panel (of fixed
// size) centred in it.
QWidget* _panel_frame(QWidget* area, const char* name, int above, int below, QWidget* panel)
{
    auto* frame = new QWidget(area);
    frame->setObjectName(name);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(8, above, 8, below);
    layout->setSpacing(0);
    panel->setParent(frame);
    layout->addWidget(panel, 0, Qt::AlignHCenter);
    frame->hide();
    return frame;
}

}  // namespace

void App::_place_editor_area(QVBoxLayout* column)
{
    // 14 px left and right, 0 above, 6 below.
    auto* holder = new QWidget(main_content);
    holder->setObjectName("editor_area_pack");
    editor_pack_ = new QVBoxLayout(holder);
    editor_pack_->setContentsMargins(14, 0, 14, 6);
    column->addWidget(holder);
    // The panels get each change report from here, in their place among the
    // window's views.
    connect(&events_, &DocumentEvents::changed, this,
            [this](const ChangeReport& report) { panels_.changes().pass_on(report); });
}

void App::_build_panels_when_needed()
{
    // Nothing is selected at the start, so the panels are made with the first
    // report that selects an object, before any view handles it.
    connect(&events_, &DocumentEvents::changed, this, [this] {
        if (!panel_switcher_ && document().store().selected()) _build_editor_area();
    });
}

void App::build_panels()
{
    if (panel_switcher_) return;
    _build_editor_area();
    ChangeReport report;
    report.selection = true;
    panels_.changes().pass_on(report);
}

void App::_build_editor_area()
{
    PanelSwitcher::Frames frames;
    QWidget* area = frames.area = new QWidget(main_content);
    area->setObjectName("editor_area");
    locked_while_writing_.push_back(area);
    area->setEnabled(!writing_locked_);
    area->setFixedHeight(430);
    area->setMinimumWidth(400);
    auto* layout = frames.layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Each editor observes the document from here on; the switcher first, so
    // that a panel is refilled once it shows.
    auto* rotation_row = new RotationRow(icons(), "common", area);
    frames.common = _panel_frame(area, "common_frame", 0, 4, rotation_row);
    auto* rect_panel = new RectPanel(icons(), nullptr);
    frames.rect = _panel_frame(area, "rect_only_frame", 4, 4, rect_panel);
    auto* image_panel = new ImagePanel(icons(), nullptr);
    frames.image = _panel_frame(area, "image_only_frame", 4, 4, image_panel);
    qr_panel_ = new QrPanel(icons(), nullptr);
    frames.qr = _panel_frame(area, "qr_only_frame", 4, 4, qr_panel_);
    barcode_panel_ = new BarcodePanel(icons(), nullptr);
    frames.barcode = _panel_frame(area, "barcode_only_frame", 4, 4, barcode_panel_);
    auto* text_box_holder = new QWidget;
    text_box_holder->setFixedSize(340, 84);
    frames.text_box = _panel_frame(area, "text_box_frame", 4, 4, text_box_holder);
    frames.text_box->setFixedHeight(84 + 8);
    auto* text_panel = new TextPanel(icons(), nullptr, text_box_holder);
    frames.text = _panel_frame(area, "text_only_frame", 2, 4, text_panel);
    auto* group_panel = new GroupPanel(icons(), nullptr);
    frames.group = _panel_frame(area, "group_frame", 4, 4, group_panel);

    panel_switcher_ = new PanelSwitcher(panels_, frames, this, this);
    new RotationEditor(panels_, rotation_row, std::nullopt, "common_rotation", this);
    new RectEditor(panels_, rect_panel, this);
    new ImageEditor(panels_, image_panel, this);
    new QrEditor(panels_, qr_panel_, *camera_scanner_, this);
    new BarcodeEditor(panels_, barcode_panel_, *camera_scanner_, this);
    new TextEditor(panels_, text_panel, this);
    new RotationEditor(panels_, text_panel->rotation_row(), ObjectKind::text, "free_rotation", this);
    new GroupEditor(panels_, group_panel, *preview_, this);

    object_problem_frame = _build_object_problem_line(area);

    for (QWidget* frame : {frames.common, frames.rect, frames.image, frames.qr, frames.barcode, frames.text_box,
                           frames.text, frames.group, object_problem_frame})
        layout->addWidget(frame);
    layout->addStretch(1);
    editor_pack_->addWidget(area);
    panel_switcher_->show_selected();
}

}  // namespace lumeva
