// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "register/register_db.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumeva {

// One write of a picture to a tag, as the register keeps it. A tag is bound to a
// row of a layout: the layout's name (its file name) scopes the row keys.
struct TagWrite {
    std::optional<std::string> uid;  // none: a tag ohne Kennung, known only by time and reader
    std::string layout;              // the layout's file name
    std::string layout_path;         // where it was read
    std::string layout_hash;         // SHA-256 of the layout file's bytes
    std::string key_column;          // the column of the row keys; empty: row numbers
    std::string row_key;
    std::string content_hash;        // of the layout and the row's values (see tag_content.h)
    std::string bitmap_hash;         // SHA-256 of the 4736 bytes written
    std::string written_at;          // UTC, "2026-12-21T10:16:23Z"
    std::string reader;
    std::string station;             // the host name
};

// Which tag (UID) shows which row since when, and the history of every write;
// in a SQLite file or a PostgreSQL database (same schema, created on first use).
// Every change is one transaction. Rows are claimed by a station before it writes
// them, with a claim that expires, so that stations sharing the register never
// write the same row at once and a station that dies leaves its row to the others.
// Failures raise LumevaError; a PostgreSQL connection that is lost stays lost.
class TagRegister {
public:
    // A file path, or a postgresql:// URL.
    static std::unique_ptr<TagRegister> open(const std::string& where);
    explicit TagRegister(std::unique_ptr<RegisterDb> db);

    // The place for messages, without a password.
    const std::string& place() const { return db_->place(); }

    // The current record of the tag with this UID.
    std::optional<TagWrite> lookup(const std::string& uid);
    // Every tag with a UID, by layout and row key; of one layout when it is given.
    std::vector<TagWrite> tags(const std::optional<std::string>& layout = std::nullopt);
    // The writes in the order they happened; of one tag (or of the tags ohne
    // Kennung for an empty uid) when it is given.
    std::vector<TagWrite> history(const std::optional<std::string>& uid = std::nullopt);

    // Makes keys the rows of the layout that claim_next_unbound hands out, in this
    // order; rows of earlier tables that keys lacks are no longer handed out.
    void set_rows(const std::string& layout, const std::vector<std::string>& keys);
    // Claims the row for claimer for seconds. False when another claimer holds it
    // (the holder's name in holder).
    bool claim(const std::string& layout, const std::string& key, const std::string& claimer, int seconds,
               std::string* holder = nullptr);
    // Claims the first row of set_rows that no tag is bound to and nobody else
    // holds; none when there is none left. Stations asking at once get different rows.
    std::optional<std::string> claim_next_unbound(const std::string& layout, const std::string& claimer, int seconds);
    // Gives a claim back (the row was not written).
    void release(const std::string& layout, const std::string& key, const std::string& claimer);
    // Records a write: the history, the tag's binding (for a tag with a UID) and the
    // row's state, and gives the claim back; all in one transaction.
    void record(const TagWrite& write, const std::string& claimer);
    // The tag's picture came out as written already: the layout and row hashes it
    // was checked against are kept, without a write in the history.
    void mark_current(const std::string& uid, const std::string& layout_hash, const std::string& content_hash);
    // Rows of set_rows no tag is bound to (claimed ones included).
    std::size_t unbound_rows(const std::string& layout);

private:
    void _create_schema();
    std::unique_ptr<RegisterDb> db_;
};

}  // namespace lumeva
