// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/barcode_panel.h"
#include "app/code_verdict_text.h"
#include "app/preview_canvas.h"
#include "app/qr_panel.h"

// The readability of the layout's codes: the question before a code leaves the
// window, and the verdict line of the QR and barcode panels.
namespace lumeva {

bool App::confirm_codes_readable(const QString& question_tail, const RgbImage* composed,
                                 const std::vector<ObjectProblem>& problems)
{
    std::vector<CodeVerdict> verdicts;
    std::optional<ObjectStore> filled;
    const ObjectStore& layout = shown_layout(filled);
    try {
        verdicts = composed ? check_codes(layout, *composed) : check_codes(layout);
    } catch (const std::exception& e) {
        show_error(tr("Die Codes konnten nicht geprüft werden: %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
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

void App::_check_codes_after(const ChangeReport& report)
{
    if (report.layout || report.order || !report.objects.empty()) codes_checked_ = false;
    if (drag_.mode && !codes_checked_) {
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
            if (preview_picture_)
                code_verdicts_ = check_codes(preview_filled_ ? *preview_filled_ : store, *preview_picture_);
            else {
                std::optional<ObjectStore> filled;
                code_verdicts_ = check_codes(shown_layout(filled));
            }
        } catch (const std::exception&) {
            // A layout that cannot be drawn has no verdict; the preview shows the failure.
            code_verdicts_.clear();
        }
        codes_checked_ = true;
    }
    QString line;
    QString tooltip;
    bool warning = true;
    if (const ObjectProblem* problem = _problem_of(obj->id)) {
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
    if (obj->is(ObjectType::QR))
        qr_panel_->show_verdict(line, warning, tooltip);
    else
        barcode_panel_->show_verdict(line, warning, tooltip);
}

}  // namespace lumeva
