// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/tag_register.h"

#include "register/register_place.h"

#include <algorithm>
#include <exception>
#include <string_view>

namespace lumeva {

namespace {

// Keeps in a SQL database which tag shows which row of a layout, a log of the writes, and
// short-lived claims that reserve rows for a station. set_rows gives rows a position, claim or
// claim_next_unbound reserves one, and then either record logs the write, binds the tag and clears
// the claim, or release clears it alone. The bound flag in table_rows repeats what the tags table
// says, so code that changes a tag's layout or row_key has to correct the flag in the same
// transaction.
constexpr int _SCHEMA_VERSION = 1;

// One statement per entry: the schema, the same for both databases.
const char* const _SCHEMA[] = {
    "CREATE TABLE IF NOT EXISTS lumeva_register (version INTEGER NOT NULL)",
    // The current state of every tag with a UID.
    "CREATE TABLE IF NOT EXISTS tags ("
    " uid TEXT PRIMARY KEY, layout TEXT NOT NULL, layout_path TEXT NOT NULL, layout_hash TEXT NOT NULL,"
    " key_column TEXT NOT NULL, row_key TEXT NOT NULL, content_hash TEXT NOT NULL, bitmap_hash TEXT NOT NULL,"
    " written_at TEXT NOT NULL, reader TEXT NOT NULL, station TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS tags_by_row ON tags (layout, row_key)",
    // Every write, also of tags ohne Kennung (uid NULL).
    "CREATE TABLE IF NOT EXISTS writes ("
    " id {serial}, uid TEXT, layout TEXT NOT NULL, layout_path TEXT NOT NULL, layout_hash TEXT NOT NULL,"
    " key_column TEXT NOT NULL, row_key TEXT NOT NULL, content_hash TEXT NOT NULL, bitmap_hash TEXT NOT NULL,"
    " written_at TEXT NOT NULL, reader TEXT NOT NULL, station TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS writes_by_uid ON writes (uid)",
    // The rows of a layout's table: their order, whether a tag is bound to them,
    // and the claim of the station writing them (expires_ms: milliseconds since 1970).
    "CREATE TABLE IF NOT EXISTS table_rows ("
    " layout TEXT NOT NULL, row_key TEXT NOT NULL, position BIGINT, bound INTEGER NOT NULL DEFAULT 0,"
    " claimed_by TEXT, claim_expires_ms BIGINT, PRIMARY KEY (layout, row_key))",
    "CREATE INDEX IF NOT EXISTS table_rows_by_position ON table_rows (layout, position)",
};

// The one column order for both tables. _write_of reads by index in this order, _values_of lists
// its values in it and record numbers $1 to $11 by it, so a new column has to be added in all of
// these places.
const char* const _TAG_COLUMNS =
    "uid, layout, layout_path, layout_hash, key_column, row_key, content_hash, bitmap_hash, written_at, reader, "
    "station";

// Needs a row selected with _TAG_COLUMNS. A NULL text column becomes an empty string, but uid
// stays optional, because NULL there marks a tag ohne Kennung and must not turn into an empty UID.
TagWrite _write_of(const DbRow& row)
{
    auto text = [&](std::size_t i) { return row.at(i).value_or(""); };
    TagWrite w;
    w.uid = row.at(0);
    w.layout = text(1);
    w.layout_path = text(2);
    w.layout_hash = text(3);
    w.key_column = text(4);
    w.row_key = text(5);
    w.content_hash = text(6);
    w.bitmap_hash = text(7);
    w.written_at = text(8);
    w.reader = text(9);
    w.station = text(10);
    return w;
}

// The counterpart of _write_of. A missing uid is handed on as missing: the writes table allows
// NULL there, and record uses this list for the tags table only when there is a uid.
std::vector<DbValue> _values_of(const TagWrite& w)
{
    return {w.uid, w.layout, w.layout_path, w.layout_hash, w.key_column, w.row_key, w.content_hash, w.bitmap_hash,
            w.written_at, w.reader, w.station};
}

}  // namespace

// The form of where alone picks the database. The constructor then checks or creates the schema,
// so a register that is returned has its tables, and a failure there comes out of open as an
// exception.
std::unique_ptr<TagRegister> TagRegister::open(const std::string& where)
{
    return std::make_unique<TagRegister>(is_postgres_place(where) ? open_postgres_db(where) : open_sqlite_db(where));
}

TagRegister::TagRegister(std::unique_ptr<RegisterDb> db) : db_(std::move(db))
{
    _create_schema();
}

void TagRegister::_create_schema()
{
    // A register made before is left alone: its DDL would lock tables that other
    // stations are writing (CREATE INDEX IF NOT EXISTS locks before it looks).
    try {
        const auto version = db_->query("SELECT version FROM lumeva_register");
        // The number is compared as text because query results arrive as strings. A match returns
        // before the transaction and the schema lock below are touched.
        if (!version.empty() && version.front().at(0) == std::to_string(_SCHEMA_VERSION)) return;
    } catch (const std::exception&) {
        // No schema yet (or the database is gone, which the statements below tell).
    }
    DbTransaction t(*db_);
    db_->lock_schema();
    // Tables come before the indexes on them in the list. {serial} here, like {now_ms} and
    // {skip_locked} in later statements, is not SQL; it is passed to query as it stands, for the
    // database behind db_ to fill in.
    for (const char* statement : _SCHEMA) db_->query(statement);
    // Asked again under the lock: another station may have made the schema since the first query,
    // and nothing in the table itself would stop a second version row.
    if (db_->query("SELECT version FROM lumeva_register").empty()) {
        db_->query("INSERT INTO lumeva_register (version) VALUES ($1)", {std::to_string(_SCHEMA_VERSION)});
    }
    t.commit();
}

// uid is the primary key of tags, so there is at most one row.
std::optional<TagWrite> TagRegister::lookup(const std::string& uid)
{
    const auto rows = db_->query(std::string("SELECT ") + _TAG_COLUMNS + " FROM tags WHERE uid = $1", {uid});
    if (rows.empty()) return std::nullopt;
    return _write_of(rows.front());
}

std::vector<TagWrite> TagRegister::tags(const std::optional<std::string>& layout)
{
    const std::string select = std::string("SELECT ") + _TAG_COLUMNS + " FROM tags";
    // Two tags can show the same row, so uid comes last in the sorting to give them a fixed order.
    const auto rows = layout ? db_->query(select + " WHERE layout = $1 ORDER BY row_key, uid", {*layout})
                             : db_->query(select + " ORDER BY layout, row_key, uid");
    std::vector<TagWrite> result;
    result.reserve(rows.size());
    for (const auto& row : rows) result.push_back(_write_of(row));
    return result;
}

std::vector<TagWrite> TagRegister::history(const std::optional<std::string>& uid)
{
    const std::string select = std::string("SELECT ") + _TAG_COLUMNS + " FROM writes";
    std::vector<DbRow> rows;
    // Three cases: no uid gives the whole log, an empty one the writes stored with NULL, any other
    // that tag's writes. NULL needs its own statement, as uid = $1 is not true for a NULL. The
    // order is by id, not by written_at, which is text the caller supplies.
    if (!uid) rows = db_->query(select + " ORDER BY id");
    else if (uid->empty()) rows = db_->query(select + " WHERE uid IS NULL ORDER BY id");
    else rows = db_->query(select + " WHERE uid = $1 ORDER BY id", {*uid});
    std::vector<TagWrite> result;
    for (const auto& row : rows) result.push_back(_write_of(row));
    return result;
}

void TagRegister::set_rows(const std::string& layout, const std::vector<std::string>& keys)
{
    in_transaction(*db_, [&] {
        // All rows of the layout lose their position first, and the inserts below give it back to
        // those in keys. Rows left at NULL keep their binding and claim but are no longer handed
        // out or counted. With empty keys this is the only statement that runs.
        db_->query("UPDATE table_rows SET position = NULL WHERE layout = $1", {layout});
        // Many rows to a statement: one round trip per row would make a long table slow.
        constexpr std::size_t BATCH = 200;
        // 450 keys make three statements, of 200, 200 and 50 rows.
        for (std::size_t first = 0; first < keys.size(); first += BATCH) {
            const std::size_t n = std::min(BATCH, keys.size() - first);
            std::string sql = "INSERT INTO table_rows (layout, row_key, position, bound) VALUES ";
            std::vector<DbValue> params = {layout};
            for (std::size_t i = 0; i < n; ++i) {
                // $1 is the layout, shared by all rows of the statement; each row adds two
                // parameters. The first row finds one parameter and uses $2 and $3, the second
                // finds three and uses $4 and $5; a full batch has 401. The number has to be taken
                // before the two push_back calls below.
                const std::size_t p = params.size();
                sql += (i ? ", " : "") + std::string("($1, $") + std::to_string(p + 1) + ", $" + std::to_string(p + 2) +
                       ","
                       " CASE WHEN EXISTS (SELECT 1 FROM tags WHERE layout = $1 AND row_key = $" + std::to_string(p + 1) +
                       ") THEN 1 ELSE 0 END)";
                params.push_back(keys[first + i]);
                // Counted over the whole list, not within the batch: the second statement starts
                // at position 200.
                params.push_back(std::to_string(first + i));
            }
            // For a row that exists only the position changes, so reading a table again leaves
            // bindings and running claims alone; the CASE above matters for new rows. The keys of
            // one batch have to differ, as PostgreSQL refuses a statement that would update the
            // same row twice.
            sql += " ON CONFLICT (layout, row_key) DO UPDATE SET position = excluded.position";
            db_->query(sql, params);
        }
    });
}

// A claim for 30 seconds made at 1000000 ms expires at 1030000; the comparison is strict, so
// another claimer gets the row from 1030001 on. A claimer that holds the row already has its time
// extended. The binding is not looked at, since a bound row is claimed too when its tag is to be
// rewritten.
bool TagRegister::claim(const std::string& layout, const std::string& key, const std::string& claimer, int seconds,
                        std::string* holder)
{
    // One statement, so one round trip and atomic by itself: a row the table never
    // named is made, a free or expired claim (or the claimer's own) is taken over.
    const auto taken = db_->query(
        "INSERT INTO table_rows (layout, row_key, bound, claimed_by, claim_expires_ms)"
        " VALUES ($1, $2, 0, $3, {now_ms} + $4 * 1000)"
        " ON CONFLICT (layout, row_key) DO UPDATE SET claimed_by = excluded.claimed_by,"
        " claim_expires_ms = excluded.claim_expires_ms"
        " WHERE table_rows.claimed_by IS NULL OR table_rows.claimed_by = excluded.claimed_by"
        " OR table_rows.claim_expires_ms < {now_ms} RETURNING row_key",
        {layout, key, claimer, std::to_string(seconds)});
    // No returned row means that the WHERE of the upsert turned the claim down. The holder is read
    // by a second statement, so the claim may have changed hands or been given back in between;
    // holder can then be empty and is fit for messages only.
    if (taken.empty() && holder) {
        const auto who = db_->query("SELECT claimed_by FROM table_rows WHERE layout = $1 AND row_key = $2", {layout, key});
        *holder = who.empty() ? "" : who.front().at(0).value_or("");
    }
    return !taken.empty();
}

std::optional<std::string> TagRegister::claim_next_unbound(const std::string& layout, const std::string& claimer,
                                                           int seconds)
{
    std::optional<std::string> key;
    in_transaction(*db_, [&] {
        // The row is locked while it is looked at; a station asking at the same
        // time skips it and takes the next one instead of waiting.
        const auto free = db_->query(
            "SELECT row_key FROM table_rows WHERE layout = $1 AND position IS NOT NULL AND bound = 0"
            " AND (claimed_by IS NULL OR claimed_by = $2 OR claim_expires_ms < {now_ms})"
            " ORDER BY position LIMIT 1 {skip_locked}",
            {layout, claimer});
        // Cleared at the start of the result, so key depends only on the latest run of this block.
        key.reset();
        if (free.empty()) return;
        key = free.front().at(0).value_or("");
        // Needs no condition on the claim, because the row was chosen and locked in this same
        // transaction. A claimer's own claim counts as free above, so asking again without writing
        // can return the same row with a new expiry.
        db_->query("UPDATE table_rows SET claimed_by = $3, claim_expires_ms = {now_ms} + $4 * 1000"
                   " WHERE layout = $1 AND row_key = $2",
                   {layout, *key, claimer, std::to_string(seconds)});
    });
    return key;
}

// Only the claimer's own claim is cleared. If it had expired and another station took the row,
// that station's claim stays and nothing happens here.
void TagRegister::release(const std::string& layout, const std::string& key, const std::string& claimer)
{
    in_transaction(*db_, [&] {
        db_->query("UPDATE table_rows SET claimed_by = NULL, claim_expires_ms = NULL"
                   " WHERE layout = $1 AND row_key = $2 AND claimed_by = $3",
                   {layout, key, claimer});
    });
}

void TagRegister::record(const TagWrite& write, const std::string& claimer)
{
    in_transaction(*db_, [&] {
        // A write the tag received is on the disk once this returns.
        db_->durable_commit();
        // The log gets its entry first and in any case, also for a tag ohne Kennung, which gets no
        // entry in tags.
        db_->query(std::string("INSERT INTO writes (") + _TAG_COLUMNS +
                       ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)",
                   _values_of(write));
        if (write.uid) {
            // The row the tag showed before is free again unless another tag shows it.
            const auto before = db_->query("SELECT layout, row_key FROM tags WHERE uid = $1", {*write.uid});
            // The old layout and row_key had to be read before this statement, which overwrites
            // them.
            db_->query(std::string("INSERT INTO tags (") + _TAG_COLUMNS +
                           ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)"
                           " ON CONFLICT (uid) DO UPDATE SET layout = excluded.layout, layout_path = excluded.layout_path,"
                           " layout_hash = excluded.layout_hash, key_column = excluded.key_column,"
                           " row_key = excluded.row_key, content_hash = excluded.content_hash,"
                           " bitmap_hash = excluded.bitmap_hash, written_at = excluded.written_at,"
                           " reader = excluded.reader, station = excluded.station",
                       _values_of(write));
            if (!before.empty()) {
                // Runs after the upsert, so the check sees the new binding. A tag moving from row
                // 5 to row 7 frees row 5 unless a second tag shows it; a tag written again for row
                // 5 finds itself there and the row stays bound.
                db_->query("UPDATE table_rows SET bound = 0 WHERE layout = $1 AND row_key = $2"
                           " AND NOT EXISTS (SELECT 1 FROM tags WHERE tags.layout = $1 AND tags.row_key = $2)",
                           {before.front().at(0), before.front().at(1)});
            }
        }
        // A write without a UID leaves bound as it was, since no entry in tags would back a 1. The
        // claim is cleared only if it is the claimer's own. Both CASE expressions see the row as
        // it was before the update, so clearing claimed_by does not disturb the second one. A row
        // set_rows never named is inserted without a position and so is not handed out.
        db_->query("INSERT INTO table_rows (layout, row_key, bound) VALUES ($1, $2, $3)"
                   " ON CONFLICT (layout, row_key) DO UPDATE SET"
                   " bound = CASE WHEN excluded.bound = 1 THEN 1 ELSE table_rows.bound END,"
                   " claimed_by = CASE WHEN table_rows.claimed_by = $4 THEN NULL ELSE table_rows.claimed_by END,"
                   " claim_expires_ms = CASE WHEN table_rows.claimed_by = $4 THEN NULL ELSE table_rows.claim_expires_ms END",
                   {write.layout, write.row_key, write.uid ? "1" : "0", claimer});
    });
}

// bitmap_hash and written_at stay, because the picture on the tag is still the one from the last
// write. An unknown uid changes nothing and raises no error.
void TagRegister::mark_current(const std::string& uid, const std::string& layout_hash, const std::string& content_hash)
{
    in_transaction(*db_, [&] {
        db_->query("UPDATE tags SET layout_hash = $2, content_hash = $3 WHERE uid = $1", {uid, layout_hash, content_hash});
    });
}

std::size_t TagRegister::unbound_rows(const std::string& layout)
{
    // The same conditions as in claim_next_unbound except for the claim. A count above 0 when that
    // method found nothing therefore means that other claimers hold the remaining rows, which
    // choose_update uses to decide whether waiting makes sense.
    const auto rows = db_->query(
        "SELECT COUNT(*) FROM table_rows WHERE layout = $1 AND position IS NOT NULL AND bound = 0", {layout});
    return rows.empty() ? 0 : std::stoul(rows.front().at(0).value_or("0"));
}

}  // namespace lumeva
