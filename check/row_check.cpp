// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/row_check.h"

#include "check/code_check.h"
#include "model/display.h"
#include "model/translate.h"
#include "model/unicode_text.h"
#include "render/object_problem.h"
#include "render/scene.h"
#include "render/text_overflow.h"

#include <algorithm>
#include <map>

namespace lumeva {

namespace {

// Texts in messages are shortened to this many characters.
constexpr std::size_t MESSAGE_TEXT_CHARS = 40;

// "Text 2", "Barcode 1" by id: the kind and the place among the records of that
// kind, back to front, as the composition names objects.
std::map<std::string, std::string> _object_names(const ObjectStore& store)
{
    // Keyed by record id for name_of in check_row. A counter springs up as 0 on first use of its
    // kind and is raised before it is read, so numbering starts at 1: back to front, a text, a
    // barcode and a text become "Text 1", "Barcode 1" and "Text 2".
    std::map<std::string, std::string> names;
    std::map<ObjectKind, int> numbers;
    for (auto it = store.object_order().rbegin(); it != store.object_order().rend(); ++it) {
        // An id without a record is passed over and uses up no number.
        if (const LayoutObject* obj = store.get_object(*it))
            names[obj->id] = object_name(obj->type, ++numbers[obj->type]);
    }
    return names;
}

// The text on one line, shortened.
std::string _shown_text(std::string_view text)
{
    // Stripped before counting, so that spaces and breaks at the start do not use up the limit and
    // those at the end do not bring on an ellipsis.
    text = strip_unicode_space(text);
    std::string shown;
    std::size_t pos = 0;
    std::size_t chars = 0;
    // Counts code points, not bytes: next_code_point moves pos past one whole character, so the
    // cut cannot fall inside a UTF-8 sequence.
    while (pos < text.size() && chars < MESSAGE_TEXT_CHARS) {
        const std::size_t here = pos;
        const char32_t c = next_code_point(text, pos);
        // A break becomes a space to keep the finding on one line; "\r\n" gives two spaces and
        // counts as two characters.
        if (c == '\n' || c == '\r')
            shown += ' ';
        else
            shown.append(text, here, pos - here);
        ++chars;
    }
    // Text is left over only when the limit ended the loop: 40 characters stay whole, the 41st
    // turns into the ellipsis.
    if (pos < text.size()) shown += "…";
    return shown;
}

// A code whose content is empty once filled: its message, or nothing.
std::optional<std::string> _empty_code(const LayoutObject& original, const LayoutObject& filled,
                                       const DataTable& table, std::size_t row, const std::string& name)
{
    if (!filled.is(ObjectKind::qr) && !filled.is(ObjectKind::barcode)) return std::nullopt;
    // Missing content and blank content count alike. The filled record decides; the original
    // serves only to name the columns to blame.
    if (filled.content && !is_blank(*filled.content)) return std::nullopt;
    std::string columns;
    // The field names are read from the original, where they still stand as typed.
    if (original.content) {
        for (const std::string& field : text_fields(*original.content)) {
            const std::size_t column = table.column_index(field);
            // The test for npos has to come first, since the second test indexes the row with the
            // column.
            if (column == std::string::npos || !is_blank(table.rows[row][column])) continue;
            columns += (columns.empty() ? "„" : ", „") + field + "“";
        }
    }
    // No blank column to name, for example when the code was left empty in the layout itself.
    if (columns.empty()) return fill_text(tr_text("RowCheck", "%1 hat keinen Inhalt"), {name});
    return fill_text(tr_text("RowCheck", "%1 hat keinen Inhalt: die Spalte %2 ist leer"), {name, columns});
}

// How far a text runs past where it may go: the tag's edge, and the fixed box
// it has, each a finding of its own.
std::vector<std::string> _text_overflow(const LayoutObject& text)
{
    TextOverflow past;
    try {
        past = text_overflow(text);
    } catch (const LumevaError&) {
        return {};  // drawn already, so not reached
    }
    std::vector<std::string> found;
    const std::string shown = _shown_text(text.text.value_or(""));
    // The two measures are tested separately, so one text can give two findings, the tag's edge
    // first.
    if (past.tag > 0)
        found.push_back(fill_text(tr_text("RowCheck", "„%1“ ragt %2 px über den Rand"), {shown, std::to_string(past.tag)}));
    if (past.box > 0)
        found.push_back(fill_text(tr_text("RowCheck", "„%1“ ragt %2 px über seine Box"), {shown, std::to_string(past.box)}));
    return found;
}

}  // namespace

int pixels_past_tag_edge(int x1, int y1, int x2, int y2)
{
    // Each term is the distance past one side and negative while inside; the 0 keeps a box on the
    // tag from giving a negative result. The largest counts, not the sum: 5 px past the left and 3
    // px past the bottom give 5. A box with x2 equal to DISPLAY_W is still on the tag.
    return std::max({0, -x1, -y1, x2 - DISPLAY_W, y2 - DISPLAY_H});
}

RowCheck check_row(const ObjectStore& layout, const DataTable& table, std::size_t row, const RowCheckOptions& options)
{
    RowCheck result;
    std::vector<std::string> missing;
    std::vector<FieldFault> faults;
    // Comes first because the later steps look at the filled store, not at the layout.
    result.filled = fill_row_for_check(layout, table, row, missing, faults, options.fields);
    const auto add = [&](const std::string& id, std::string message, bool not_drawn = false) {
        result.findings.push_back({row, id, std::move(message), not_drawn});
    };
    // A code whose value is faulty is named for that alone, not for reading wrong too.
    std::vector<std::string> told;
    // The id is noted in told before the message is moved out of the fault.
    for (FieldFault& fault : faults) {
        told.push_back(fault.object_id);
        add(fault.object_id, std::move(fault.message));
    }

    const std::map<std::string, std::string> names = _object_names(result.filled);
    const auto name_of = [&](const std::string& id) {
        const auto it = names.find(id);
        return it == names.end() ? std::string() : it->second;
    };
    // Walks the unfilled layout because _empty_code needs both versions of a record: the filled
    // one to judge, the typed one to name the columns.
    for (const LayoutObject& original : layout.objects()) {
        const LayoutObject* filled = result.filled.get_object(original.id);
        if (!filled) continue;
        if (auto message = _empty_code(original, *filled, table, row, name_of(original.id))) {
            add(original.id, std::move(*message));
            told.push_back(original.id);
        }
    }

    DrawnBoxMap boxes;
    std::vector<ObjectProblem> problems;
    // Objects that fail to draw land in problems while the rest is still composed. The picture
    // feeds check_codes and the boxes feed the overflow step, so both have to come after this.
    result.picture = compose_scene(result.filled, &boxes, problems);
    const auto was_told = [&](const std::string& id) { return std::find(told.begin(), told.end(), id) != told.end(); };
    for (const ObjectProblem& problem : problems) {
        // A code already named for a faulty or missing value is not named again for failing to
        // draw.
        if (was_told(problem.id)) continue;
        add(problem.id, problem.message, true);
        told.push_back(problem.id);
    }

    if (options.read_codes) {
        for (const CodeVerdict& verdict : check_codes(result.filled, result.picture)) {
            // A code that still holds a field is passed over, as fields without a column are the
            // caller's to report.
            if (!verdict.unreadable() || verdict.status == CodeStatus::FIELDS || was_told(verdict.id)) continue;
            add(verdict.id, unreadable_message(verdict));
        }
    }

    for (const LayoutObject& obj : result.filled.objects()) {
        if (!obj.is(ObjectKind::text)) continue;
        // Only texts that got a box are measured. told is not asked here: a text with a faulty
        // value can also run off the tag, and both are worth knowing.
        if (boxes.find(obj.id))
            for (std::string& message : _text_overflow(obj)) add(obj.id, std::move(message));
    }
    return result;
}

std::string row_finding_line(const RowFinding& finding)
{
    return fill_text(tr_text("RowCheck", "Zeile %1: %2"), {std::to_string(finding.row + 1), finding.message});
}

std::string row_finding_lines(const std::vector<RowFinding>& findings)
{
    std::string out;
    for (const RowFinding& f : findings) out += row_finding_line(f) + "\n";
    return out;
}

bool has_undrawn_object(const std::vector<RowFinding>& findings)
{
    return std::any_of(findings.begin(), findings.end(), [](const RowFinding& f) { return f.not_drawn; });
}

}  // namespace lumeva
