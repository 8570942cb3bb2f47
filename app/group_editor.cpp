// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/group_editor.h"

#include "app/colour_cycles.h"
#include "app/group_panel.h"
#include "app/panel_words.h"
#include "app/preview.h"
#include "app/rotation_row.h"
#include "edit/group_commands.h"
#include "edit/object_editing.h"
#include "model/value_cleaning.h"

namespace lumeva {

namespace {

// The x and y entries share this one name, because an apply from either runs _apply_position,
// which reads both. The rotation entry has its own.
constexpr const char* POSITION_ENTRY = "group_position";
constexpr const char* ROTATION_ENTRY = "group_rotation";

}  // namespace

// Edits run from the panel's signals through context_ to a command over all selected ids; reports
// and new pictures come back through _refill. The switching() checks drop signals the panel emits
// while _refill is filling it, so a refill never turns into an edit.
GroupEditor::GroupEditor(PanelContext& context, GroupPanel* panel, const Preview& preview, QObject* parent)
    : QObject(parent), context_(context), panel_(panel), preview_(preview)
{
    connect(&context_.changes(), &PanelChanges::changed, this, &GroupEditor::_on_changed);
    // The group's place follows each new picture of the layout.
    connect(&preview_, &Preview::composed, this, [this] {
        if (_ids().size() > 1) _refill();
    });
    connect(panel_, &GroupPanel::position_entered, this, [this] {
        if (!context_.switching()) context_.apply_entry(POSITION_ENTRY, [this] { _apply_position(); });
    });
    connect(panel_, &GroupPanel::entry_left, this, [this] { context_.entry_left(POSITION_ENTRY); });
    RotationRow* row = panel_->rotation_row();
    // This signal carries a step that is added to each object's rotation, while the typed text
    // below is a target rotation for all.
    connect(row, &RotationRow::turned, this, [this](int degrees) {
        if (!context_.switching()) context_.run([&] { turn_objects_by(context_.document(), _ids(), degrees); });
    });
    // Text that is no number, or that changes nothing, shows the rotation again.
    connect(row, &RotationRow::entered, this, [this, row] {
        if (context_.switching()) return;
        context_.apply_entry(ROTATION_ENTRY, [&] {
            const auto value = parse_rotation_text(row->entry_text().toStdString());
            if (!value || !turn_objects(context_.document(), _ids(), *value)) _refill();
        });
    });
    // The next value comes from the primary alone and goes to every object, so a mixed group
    // becomes uniform after one click. An unset background is passed on as it is.
    connect(panel_, &GroupPanel::background_toggled, this, [this] {
        if (context_.switching()) return;
        context_.run([this] {
            if (const LayoutObject* primary = context_.document().store().selected())
                set_objects_background(context_.document(), _ids(), next_background(primary->background));
        });
    });
    connect(panel_, &GroupPanel::invert_toggled, this, [this] {
        if (context_.switching()) return;
        // An unset inversion counts as off: if the primary has none, the first click turns
        // inversion on for the whole group.
        context_.run([this] {
            if (const LayoutObject* primary = context_.document().store().selected())
                set_objects_invert(context_.document(), _ids(), !primary->invert.value_or(false));
        });
    });
}

void GroupEditor::_on_changed(const ChangeReport& report)
{
    if (_ids().size() < 2) return;
    if (report.selection || report.layout || !report.objects.empty()) _refill();
}

void GroupEditor::_refill()
{
    const ObjectStore& store = context_.document().store();
    GroupPanel::Shown shown;
    shown.count = static_cast<int>(_ids().size());
    bool all_background = true;
    bool all_invert = true;
    bool first = true;
    // Ids without an object are skipped but still counted in shown.count, and `first` stays set
    // until a real object has given its rotation.
    for (const std::string& id : _ids()) {
        const LayoutObject* obj = store.get_object(id);
        if (!obj) continue;
        const int rotation = _round_rotation(obj->rotation);
        if (first) shown.rotation = rotation;
        // An empty optional differs from every number, so one mismatch is final: 90, 0, 90 sets
        // 90, resets at 0 and stays empty at the second 90.
        if (shown.rotation != rotation) shown.rotation.reset();
        first = false;
        all_background = all_background && has_background(obj->type);
        all_invert = all_invert && has_invert(obj->type);
    }
    if (const auto group = preview_.group_box(_ids())) shown.position = std::pair<int, int>(group->x1, group->y1);
    // The buttons show the primary's value, which their click steps on for all.
    if (const LayoutObject* primary = store.selected()) {
        if (all_background) shown.background = colour_word(primary->background, Colour::transparent);
        if (all_invert) shown.invert = primary->invert.value_or(false);
    }
    // Lives until the end of the function and so covers the whole panel refill; the handlers above
    // check it.
    PanelContext::Switching switching(context_);
    panel_->refill(shown);
}

void GroupEditor::_apply_position()
{
    const auto x = parse_whole_number_text(panel_->x_text().toStdString());
    const auto y = parse_whole_number_text(panel_->y_text().toStdString());
    // The entered corner becomes a shift, which keeps the objects' distances: a group at 10, 20
    // with 15, 20 entered moves by 5, 0. The checks for missing values must stand before the
    // nudge, which dereferences all three.
    const auto group = preview_.group_box(_ids());
    // Text that is no whole number, or that moves nothing, shows the group's place again.
    if (!x || !y || !group || !nudge_objects(context_.document(), _ids(), *x - group->x1, *y - group->y1))
        _refill();
}

}  // namespace lumeva
