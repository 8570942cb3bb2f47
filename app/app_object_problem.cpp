// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/panel_switcher.h"
#include "model/display.h"
#include "render/object_problem.h"

#include <QLabel>
#include <QVBoxLayout>

// The line under the panel that says why the selected object cannot be drawn
// (the QR and barcode panels say it in their verdict line instead), or that a
// text runs off the tag.
namespace lumeva {

namespace {

bool _has_verdict_line(const LayoutObject& obj)
{
    return obj.is(ObjectType::QR) || obj.is(ObjectType::BARCODE);
}

// "Text 2": the object's kind and its place among the records of that kind,
// back to front, as the problems name objects.
std::string _name_of(const ObjectStore& store, const LayoutObject& obj)
{
    int number = 0;
    for (auto it = store.object_order().rbegin(); it != store.object_order().rend(); ++it) {
        const LayoutObject* other = store.get_object(*it);
        if (other && other->type == obj.type) ++number;
        if (*it == obj.id) break;
    }
    return object_name(obj.type, number);
}

bool _leaves_the_tag(const DrawnBox& box)
{
    return box.x1 < 0 || box.y1 < 0 || box.x2 > DISPLAY_W || box.y2 > DISPLAY_H;
}

}  // namespace

QWidget* App::_build_object_problem_line(QWidget* area)
{
    auto* frame = new QWidget(area);
    frame->setObjectName("object_problem_frame");
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(8, 4, 8, 4);
    object_problem_label_ = new QLabel(frame);
    object_problem_label_->setObjectName("object_problem_label");
    object_problem_label_->setFixedWidth(340);
    object_problem_label_->setWordWrap(true);
    layout->addWidget(object_problem_label_, 0, Qt::AlignHCenter);
    frame->hide();
    return frame;
}

void App::_show_selected_problem()
{
    if (!object_problem_frame) return;
    const LayoutObject* obj = store.selected();
    const ObjectProblem* problem = obj && !_has_verdict_line(*obj) ? preview_->problem_of(obj->id) : nullptr;
    // A text that runs off the tag is drawn, but not all of it reaches the tag.
    const DrawnBox* box = obj && obj->is(ObjectType::TEXT) && !problem ? preview_->boxes().find(obj->id) : nullptr;
    if (box && _leaves_the_tag(*box)) {
        object_problem_label_->setText(
            tr("%1 ragt über den Rand").arg(QString::fromStdString(_name_of(store, *obj))));
        panel_switcher_->show_frame(object_problem_frame);
        return;
    }
    if (!problem) {
        if (!object_problem_frame->isHidden()) panel_switcher_->hide_frame(object_problem_frame);
        return;
    }
    object_problem_label_->setText(QString::fromStdString(problem->message));
    // Under the panel, wherever the last switch of panels put it.
    panel_switcher_->show_frame(object_problem_frame);
}

}  // namespace lumeva
