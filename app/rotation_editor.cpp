// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rotation_editor.h"

#include "app/rotation_row.h"
#include "edit/commands.h"
#include "edit/object_editing.h"
#include "model/value_cleaning.h"

namespace lumeva {

RotationEditor::RotationEditor(PanelContext& context, RotationRow* row, std::optional<ObjectKind> kind,
                               std::string entry_key, QObject* parent)
    : PanelEditor(context, kind, parent), row_(row)
{
    Document& doc = document();
    on_edit(row_, &RotationRow::turned, [&doc](const LayoutObject& obj, int degrees) {
        turn_object(doc, obj.id, _round_rotation(obj.rotation) + degrees);
    });
    // Text that is no number, or that changes nothing, is shown again as the
    // object has it.
    on_entry(row_, &RotationRow::entered, std::move(entry_key), [this, &doc](const LayoutObject& obj) {
        const auto value = parse_rotation_text(row_->entry_text().toStdString());
        if (!value || !turn_object(doc, obj.id, *value)) refill_selected();
    });
}

void RotationEditor::refill(const LayoutObject& obj)
{
    row_->refill(obj);
}

void RotationEditor::cleared()
{
    row_->clear();
}

}  // namespace lumeva
