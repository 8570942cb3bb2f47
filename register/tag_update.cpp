// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/tag_update.h"

#include "model/translate.h"

#include <string_view>
#include <thread>

namespace lumeva {

namespace {

// Decides what a tag on the reader gets and reserves its row when there is something to write. A
// known tag leads through the register to its row, whose picture is drawn and compared by hash
// before the row is claimed; an unknown one claims the next free row, polling while others hold
// the rest. A result of kind write carries a claim in the reader's name, which lasts until it is
// recorded, released or expired.
UpdateChoice _skip(const std::string& note, UpdateChoice::Kind kind = UpdateChoice::Kind::skip)
{
    UpdateChoice c;
    c.kind = kind;
    c.note = note;
    return c;
}

UpdateChoice _row_gone(const std::string& key)
{
    return _skip(fill_text(tr_text("TagUpdate", "Zeile %1 fehlt in der Tabelle"), {key}));
}

}  // namespace

UpdateChoice choose_update(RegisterSession& session, const std::optional<std::string>& uid, const std::string& reader,
                           const UpdateRules& rules,
                           const std::function<std::vector<std::uint8_t>(std::size_t row)>& bitmap_of,
                           const std::function<bool()>& keep_waiting, const std::function<void()>& on_wait)
{
    const LayoutTable& table = session.table();
    const std::string claimer = session.claimer(reader);
    if (!uid) return _skip(tr_text("TagUpdate", "kann keiner Zeile zugeordnet werden"));
    const std::optional<TagWrite> tag = session.with([&](TagRegister& r) { return r.lookup(*uid); });
    UpdateChoice choice;
    choice.kind = UpdateChoice::Kind::write;
    if (tag) {
        // Checked before the row is looked up, because row keys only mean something within their
        // layout: the same key could name an unrelated row in this table.
        if (table.state_of(*tag) == LayoutTable::TagState::other_layout) {
            return _skip(fill_text(tr_text("TagUpdate", "gehört zum Layout %1 (Schlüssel %2)"), {tag->layout, tag->row_key}));
        }
        const std::optional<std::size_t> row = table.row_of(tag->row_key);
        if (!row) return _row_gone(tag->row_key);
        choice.row = *row;
        choice.bitmap = bitmap_of(*row);
        const std::string hash =
            sha256_hex(std::string_view(reinterpret_cast<const char*>(choice.bitmap.data()), choice.bitmap.size()));
        // The drawn bytes are compared, not the row's values, so a changed value that does not
        // show in the picture still counts as current. With force the picture is drawn all the
        // same and goes to the caller in choice.bitmap.
        if (!rules.force && hash == tag->bitmap_hash) {
            session.with([&](TagRegister& r) {
                r.mark_current(*uid, table.hash(), table.content_hash(*row));
                return 0;
            });
            UpdateChoice current = _skip(fill_text(tr_text("TagUpdate", "aktuell (Schlüssel %1)"), {tag->row_key}),
                                         UpdateChoice::Kind::current);
            current.row = *row;
            return current;
        }
        std::string holder;
        // Claimed only after the drawing, so the claim's seconds do not run while bitmap_of works,
        // and a tag that is current never takes a claim.
        const bool claimed = session.with([&](TagRegister& r) {
            return r.claim(table.name(), tag->row_key, claimer, session.claim_seconds(), &holder);
        });
        if (!claimed) {
            return _skip(fill_text(tr_text("TagUpdate", "Schlüssel %1 wird gerade von %2 geschrieben"),
                                   {tag->row_key, holder}));
        }
        return choice;
    }
    if (!rules.bind_new) {
        UpdateChoice unknown = _skip(tr_text("TagUpdate", "unbekannt (--bind-new bindet ihn an die nächste freie Zeile)"));
        unknown.unknown = true;
        return unknown;
    }
    // The rows other stations are writing may come free (a station that died
    // leaves its row when its claim expires): the tag waits for them.
    std::optional<std::string> key;
    // told is false only in the first pass, which limits on_wait to one call.
    for (bool told = false;; told = true) {
        key = session.with([&](TagRegister& r) {
            return r.claim_next_unbound(table.name(), claimer, session.claim_seconds());
        });
        // The claim is tried before keep_waiting is asked, so there is at least one attempt.
        // Without a keep_waiting the loop runs until a row is claimed or none is unbound.
        if (key || (keep_waiting && !keep_waiting())) break;
        if (session.with([&](TagRegister& r) { return r.unbound_rows(table.name()); }) == 0) break;
        if (!told && on_wait) on_wait();
        std::this_thread::sleep_for(rules.free_row_poll);
    }
    if (!key) return _skip(tr_text("TagUpdate", "unbekannt, und keine Zeile ist mehr frei"));
    const std::optional<std::size_t> row = table.row_of(*key);
    if (!row) return _row_gone(*key);
    choice.row = *row;
    // The bitmap is left empty here: there was no earlier picture to compare with, so the caller
    // has to draw the row.
    return choice;
}

}  // namespace lumeva
