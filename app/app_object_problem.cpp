// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/panel_switcher.h"

#include <QLabel>
#include <QVBoxLayout>

// The line under the panel that says why the selected object cannot be drawn
// (the QR and barcode panels say it in their verdict line instead).
namespace lumeva {

namespace {

bool _has_verdict_line(const LayoutObject& obj)
{
    return obj.is(ObjectType::QR) || obj.is(ObjectType::BARCODE);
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
    object_problem_label_->setStyleSheet("color: #C62828;");
    layout->addWidget(object_problem_label_, 0, Qt::AlignHCenter);
    frame->hide();
    return frame;
}

void App::_show_selected_problem()
{
    if (!object_problem_frame) return;
    const LayoutObject* obj = store.selected();
    const ObjectProblem* problem = obj && !_has_verdict_line(*obj) ? preview_->problem_of(obj->id) : nullptr;
    if (!problem) {
        if (!object_problem_frame->isHidden()) panel_switcher_->hide_frame(object_problem_frame);
        return;
    }
    object_problem_label_->setText(QString::fromStdString(problem->message));
    // Under the panel, wherever the last switch of panels put it.
    panel_switcher_->show_frame(object_problem_frame);
}

}  // namespace lumeva
