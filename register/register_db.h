// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/errors.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumeva {

// A transaction the database gave up because it met another one (a deadlock or a
// serialization failure); run again, it goes through.
class DbConflict : public LumevaError {
public:
    using LumevaError::LumevaError;
};

// One value of a statement or a result: text, or NULL.
using DbValue = std::optional<std::string>;
using DbRow = std::vector<DbValue>;

// The SQL database under the register: SQLite or PostgreSQL. Statements are
// written once for both, with $1 … $N for parameters and a few words that each
// database spells its own way ({now_ms}, {skip_locked}, {serial}); every value
// goes in and comes out as text. Failures raise LumevaError with a German message
// that names the place (without a password).
class RegisterDb {
public:
    virtual ~RegisterDb() = default;

    // Runs one statement; the rows it returns.
    virtual std::vector<DbRow> query(const std::string& sql, const std::vector<DbValue>& params = {}) = 0;
    // Starts a transaction that writes: with SQLite it takes the write lock at once
    // (waiting for another process's transaction), so no two writers meet halfway.
    virtual void begin() = 0;
    virtual void commit() = 0;
    // Never raises: a lost connection has ended the transaction anyway.
    virtual void rollback() noexcept = 0;
    // Serialises the creation of the schema between processes within a transaction.
    virtual void lock_schema() = 0;
    // Within a transaction: its commit returns only once it is on the disk. Other
    // commits may return before (a claim lost in a crash of the server is lost
    // with the stations' connections anyway); every commit is seen by the other
    // stations at once either way.
    virtual void durable_commit() = 0;
    // The place as shown to users.
    virtual const std::string& place() const = 0;
    // Replaces the database's own spellings in a statement written for both.
    virtual std::string dialect(const std::string& sql) const = 0;
};

// A transaction that rolls back unless committed.
class DbTransaction {
public:
    explicit DbTransaction(RegisterDb& db) : db_(db) { db_.begin(); }
    ~DbTransaction()
    {
        if (!done_) db_.rollback();
    }
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;
    void commit()
    {
        db_.commit();
        done_ = true;
    }

private:
    RegisterDb& db_;
    bool done_ = false;
};

// Runs work in a transaction and commits it; one that met another transaction
// (DbConflict) is run again, up to a few times.
void in_transaction(RegisterDb& db, const std::function<void()>& work);

// Every occurrence of word in text replaced by by.
void replace_all(std::string& text, const std::string& word, const std::string& by);

std::unique_ptr<RegisterDb> open_sqlite_db(const std::string& path);
// conninfo is a postgresql:// URL; a password it holds appears in no message.
std::unique_ptr<RegisterDb> open_postgres_db(const std::string& url);

}  // namespace lumeva
