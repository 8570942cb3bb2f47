// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/panel_switcher.h"
#include "render/object_problem.h"
#include "render/text_overflow.h"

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

// How far the text, as the preview shows it (filled with a series row), reaches
// beyond its box and the tag.
TextOverflow _overflow_of(const ObjectStore& shown, const LayoutObject& obj)
{
    const LayoutObject* drawn = shown.get_object(obj.id);
    try {
        return text_overflow(drawn ? *drawn : obj);
    } catch (const LumevaError&) {
        return {};
    }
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
    // A text that does not fit its box, or runs off the tag, is drawn, but not
    // as it is meant to be or not all of it on the tag.
    if (obj && obj->is(ObjectType::TEXT) && !problem) {
        const TextOverflow overflow = _overflow_of(preview_->layout(), *obj);
        const QString name = QString::fromStdString(_name_of(store, *obj));
        if (overflow.box > 0 || overflow.tag > 0) {
            object_problem_label_->setText(overflow.box > 0 ? tr("%1 passt nicht in seine Box").arg(name)
                                                            : tr("%1 ragt über den Rand").arg(name));
            panel_switcher_->show_frame(object_problem_frame);
            return;
        }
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
