// SPDX-License-Identifier: GPL-3.0-or-later
// The register in one SQLite file: WAL mode, so readers never wait for the one
// writer and a kill at any moment leaves the last committed state.
#include "register/register_db.h"

#include "model/errors.h"
#include "model/translate.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace lumeva {

namespace {

// How long a statement waits for another process's write transaction.
constexpr int _BUSY_TIMEOUT_MS = 30000;

class SqliteDb : public RegisterDb {
public:
    explicit SqliteDb(const std::string& path) : place_(path)
    {
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw LumevaError(fill_text(tr_text("TagRegister", "Register %1 kann nicht geöffnet werden: %2"),
                                        {place_, why}));
        }
        sqlite3_busy_timeout(db_, _BUSY_TIMEOUT_MS);
        // With WAL every commit is in the file once it returns, and a kill of the
        // process at any moment leaves the last committed state. NORMAL syncs at
        // checkpoints only: a power cut may lose the last few commits (their tags
        // then count as stale and are written again) but never breaks the file.
        _run("PRAGMA journal_mode=WAL");
        _run("PRAGMA synchronous=NORMAL");
        _run("PRAGMA foreign_keys=ON");
    }
    ~SqliteDb() override { sqlite3_close(db_); }

    std::vector<DbRow> query(const std::string& sql, const std::vector<DbValue>& params) override
    {
        const std::string text = dialect(sql);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, text.c_str(), -1, &stmt, nullptr) != SQLITE_OK) _fail();
        struct Finalize {
            sqlite3_stmt* s;
            ~Finalize() { sqlite3_finalize(s); }
        } finalize{stmt};
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int at = static_cast<int>(i + 1);
            const int r = params[i] ? sqlite3_bind_text(stmt, at, params[i]->data(), static_cast<int>(params[i]->size()),
                                                        SQLITE_TRANSIENT)
                                    : sqlite3_bind_null(stmt, at);
            if (r != SQLITE_OK) _fail();
        }
        std::vector<DbRow> rows;
        for (;;) {
            const int r = sqlite3_step(stmt);
            if (r == SQLITE_DONE) break;
            if (r != SQLITE_ROW) _fail();
            DbRow row;
            const int n = sqlite3_column_count(stmt);
            for (int c = 0; c < n; ++c) {
                if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
                    row.emplace_back();
                    continue;
                }
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row.emplace_back(std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    void begin() override { _run("BEGIN IMMEDIATE"); }
    void commit() override { _run("COMMIT"); }
    void rollback() noexcept override { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }
    void lock_schema() override {}
    // WAL with synchronous NORMAL (above) for every commit.
    void durable_commit() override {}
    const std::string& place() const override { return place_; }

    std::string dialect(const std::string& sql) const override
    {
        std::string text = sql;
        replace_all(text, "{now_ms}", "CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)");
        replace_all(text, "{skip_locked}", "");
        replace_all(text, "{serial}", "INTEGER PRIMARY KEY AUTOINCREMENT");
        // $N is a named parameter to SQLite, numbered by first appearance; ?N is
        // numbered as written.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '$' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') text[i] = '?';
        }
        return text;
    }

private:
    void _run(const char* sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) _fail();
    }
    [[noreturn]] void _fail()
    {
        throw LumevaError(fill_text(tr_text("TagRegister", "Fehler im Register %1: %2"), {place_, sqlite3_errmsg(db_)}));
    }

    std::string place_;
    sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<RegisterDb> open_sqlite_db(const std::string& path)
{
    return std::make_unique<SqliteDb>(path);
}

}  // namespace lumeva
