// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/barcode_panel.h"
#include "app/canvas_interaction.h"
#include "app/code_verdict_text.h"
#include "app/preview_canvas.h"
#include "app/qr_panel.h"

// The readability of the layout's codes: the question before a code leaves the
// window, and the verdict line of the QR and barcode panels.
namespace lumeva {

bool App::confirm_codes_readable(const QString& question_tail)
{
    std::vector<CodeVerdict> verdicts;
    const RgbImage& picture = preview_->current();
    try {
        verdicts = check_codes(preview_->layout(), picture);
    } catch (const std::exception& e) {
        show_error(tr("Die Codes konnten nicht geprüft werden: %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
    const std::vector<ObjectProblem>& problems = preview_->problems();
    const QString question = unreadable_codes_question(problems, verdicts, question_tail);
    if (question.isEmpty()) return true;
    const QString title = problems.empty() ? tr("Code nicht lesbar") : tr("Objekt nicht lesbar");
    return dialogs_->ask_yes_no(this, title, question);
}

namespace {

bool _is_code(const LayoutObject* obj)
{
    return obj && (obj->is(ObjectType::QR) || obj->is(ObjectType::BARCODE));
}

}  // namespace

void App::_on_preview_composed()
{
    codes_checked_ = false;
    _show_selected_problem();
    _check_codes_after();
    _recheck_series_rows();
}

void App::_check_codes_after()
{
    if (canvas_interaction_ && canvas_interaction_->drag().mode && !codes_checked_) {
        // Each motion of a drag changes the layout: the check waits for the release.
        if (!code_check_on_release_ && preview_canvas) {
            code_check_on_release_ = true;
            connect(
                preview_canvas, &PreviewCanvas::released, this,
                [this] {
                    code_check_on_release_ = false;
                    _show_selected_code_verdict();
                },
                Qt::SingleShotConnection);
        }
        return;
    }
    _show_selected_code_verdict();
}

void App::_show_selected_code_verdict()
{
    const LayoutObject* obj = store.selected();
    if (!_is_code(obj)) return;  // no panel shows a verdict
    if (!codes_checked_) {
        try {
            // The preview composed the shown layout for this change already.
            if (const RgbImage* picture = preview_->picture())
                code_verdicts_ = check_codes(preview_->layout(), *picture);
            else
                code_verdicts_.clear();
        } catch (const std::exception&) {
            // A layout that cannot be drawn has no verdict; the preview shows the failure.
            code_verdicts_.clear();
        }
        codes_checked_ = true;
    }
    QString line;
    QString tooltip;
    bool warning = true;
    if (const ObjectProblem* problem = preview_->problem_of(obj->id)) {
        // Why no code is drawn at all says more than that none reads; the line
        // is the panel's own code, so the reason alone, the whole message as tooltip.
        line = QString::fromStdString(problem->reason);
        tooltip = QString::fromStdString(problem->message);
    } else {
        for (const CodeVerdict& verdict : code_verdicts_)
            if (verdict.id == obj->id) {
                line = code_verdict_line(verdict);
                warning = verdict.status != CodeStatus::FIELDS;
            }
    }
    if (obj->is(ObjectType::QR)) {
        if (qr_panel_) qr_panel_->show_verdict(line, warning, tooltip);
    } else if (barcode_panel_) {
        barcode_panel_->show_verdict(line, warning, tooltip);
    }
}

}  // namespace lumeva
