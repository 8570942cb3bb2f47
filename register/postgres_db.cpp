// SPDX-License-Identifier: GPL-3.0-or-later
// The register in a PostgreSQL database, shared by several stations. The
// connection takes its password from the URL, PGPASSWORD or ~/.pgpass as libpq
// does; messages name the place without it.
#include "register/register_db.h"

#include "model/errors.h"
#include "model/translate.h"
#include "register/libpq_api.h"
#include "register/register_place.h"

namespace lumeva {

namespace {

// libpq's messages end with a line break.
std::string _trimmed(const char* text)
{
    std::string s = text ? text : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// One connection, opened by the constructor and closed by the destructor. Statements go through
// query, which translates the shared spellings and turns failures into exceptions; only rollback
// goes round it because it must not throw.
class PostgresDb : public RegisterDb {
public:
    PostgresDb(const PqApi& pq, const std::string& url) : pq_(pq), place_(shown_place(url))
    {
        conn_ = pq_.connectdb(url.c_str());
        if (!conn_ || pq_.status(conn_) != CONNECTION_OK) {
            // libpq gives a null connection only when memory runs out; any other failure leaves an
            // object that holds the reason and still has to be finished. The reason is copied
            // first because it belongs to that object.
            const std::string why = conn_ ? _trimmed(pq_.error_message(conn_)) : "out of memory";
            // The destructor does not run when a constructor throws, so the connection is closed
            // here.
            pq_.finish(conn_);
            conn_ = nullptr;
            throw LumevaError(fill_text(tr_text("TagRegister", "Register %1 ist nicht erreichbar: %2"), {place_, why}));
        }
        // Only our own warnings matter; the server's notices ("relation already
        // exists, skipping") would go to stderr.
        pq_.set_notice_processor(conn_, [](void*, const char*) {}, nullptr);
        // Claims and the like need not wait for the disk; a write's record does
        // (durable_commit).
        query("SET synchronous_commit = off", {});
    }
    ~PostgresDb() override { pq_.finish(conn_); }

    std::vector<DbRow> query(const std::string& sql, const std::vector<DbValue>& params) override
    {
        const std::string text = dialect(sql);
        std::vector<const char*> values;
        // A null pointer is how libpq takes SQL NULL. The others point into params, which outlives
        // the call.
        for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
        // Without parameter types the server infers them from the statement; the null formats and
        // the final 0 mean text in both directions. This call accepts a single statement only.
        PGresult* res = pq_.exec_params(conn_, text.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                     nullptr, nullptr, 0);
        // A null result reads as a fatal error in libpq, so it takes the failure branch, where the
        // reason comes from the connection instead.
        const ExecStatusType status = pq_.result_status(res);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            const std::string why = _trimmed(res ? pq_.result_error_message(res) : pq_.error_message(conn_));
            const char* state = res ? pq_.result_error_field(res, PG_DIAG_SQLSTATE) : nullptr;
            // 40P01 deadlock detected, 40001 serialization failure.
            const bool conflict = state && (std::string(state) == "40P01" || std::string(state) == "40001");
            // Frees the message and the SQLSTATE along with the result, so both had to be used or
            // copied before this point.
            pq_.clear(res);
            // Kept apart from other errors because in_transaction catches DbConflict alone and
            // runs the work again.
            if (conflict) {
                throw DbConflict(fill_text(tr_text("TagRegister", "Fehler im Register %1: %2"), {place_, why}));
            }
            _fail(why);
        }
        std::vector<DbRow> rows;
        const int n = pq_.ntuples(res);
        const int columns = pq_.nfields(res);
        rows.reserve(static_cast<std::size_t>(n));
        for (int r = 0; r < n; ++r) {
            DbRow row;
            for (int c = 0; c < columns; ++c) {
                // PQgetvalue returns an empty string for NULL as well, so only this test keeps the
                // two apart.
                if (pq_.getisnull(res, r, c)) row.emplace_back();
                else row.emplace_back(std::string(pq_.getvalue(res, r, c), static_cast<std::size_t>(pq_.getlength(res, r, c))));
            }
            rows.push_back(std::move(row));
        }
        pq_.clear(res);
        return rows;
    }

    void begin() override { query("BEGIN", {}); }
    void commit() override { query("COMMIT", {}); }
    // Calls exec directly, since an exception from query would end the program in a noexcept
    // function. On a lost connection there is nothing to send: the server drops the open
    // transaction by itself.
    void rollback() noexcept override
    {
        if (pq_.status(conn_) != CONNECTION_OK) return;
        pq_.clear(pq_.exec(conn_, "ROLLBACK"));
    }
    // Two stations starting at once would otherwise both create the tables.
    void lock_schema() override { query("SELECT pg_advisory_xact_lock(74656701)", {}); }
    // SET LOCAL holds until the current transaction ends, after which the session's "off" from the
    // constructor applies again. It must therefore come between begin and commit.
    void durable_commit() override { query("SET LOCAL synchronous_commit = on", {}); }
    const std::string& place() const override { return place_; }

    std::string dialect(const std::string& sql) const override
    {
        std::string text = sql;
        // clock_timestamp moves on during a transaction, unlike now(), which stays at its start.
        // Seconds times 1000 give milliseconds.
        replace_all(text, "{now_ms}", "CAST(EXTRACT(EPOCH FROM clock_timestamp()) * 1000 AS BIGINT)");
        replace_all(text, "{skip_locked}", "FOR UPDATE SKIP LOCKED");
        replace_all(text, "{serial}", "BIGSERIAL PRIMARY KEY");
        return text;
    }

private:
    // The state of the connection picks the message, so a broken connection is not reported as a
    // faulty statement.
    [[noreturn]] void _fail(const std::string& why)
    {
        if (pq_.status(conn_) != CONNECTION_OK) {
            throw LumevaError(fill_text(tr_text("TagRegister", "Verbindung zum Register %1 verloren: %2"), {place_, why}));
        }
        throw LumevaError(fill_text(tr_text("TagRegister", "Fehler im Register %1: %2"), {place_, why}));
    }

    const PqApi& pq_;
    std::string place_;
    PGconn* conn_ = nullptr;
};

}  // namespace

// Checks for the library first, so a missing libpq is reported like any unreachable register, with
// the library's name as the reason.
std::unique_ptr<RegisterDb> open_postgres_db(const std::string& url)
{
    const PqApi* pq = libpq_api();
    if (!pq) {
        throw LumevaError(fill_text(tr_text("TagRegister", "Register %1 ist nicht erreichbar: %2"),
                                    {shown_place(url), fill_text(tr_text("TagRegister", "%1 ist nicht installiert"),
                                                                 {libpq_library_name()})}));
    }
    return std::make_unique<PostgresDb>(*pq, url);
}

}  // namespace lumeva
