// SPDX-License-Identifier: GPL-3.0-or-later
// The register in a PostgreSQL database, shared by several stations. The
// connection takes its password from the URL, PGPASSWORD or ~/.pgpass as libpq
// does; messages name the place without it.
#include "register/register_db.h"

#include "model/errors.h"
#include "model/translate.h"
#include "register/register_place.h"

#include <libpq-fe.h>

namespace lumeva {

namespace {

// libpq's messages end with a line break.
std::string _trimmed(const char* text)
{
    std::string s = text ? text : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

class PostgresDb : public RegisterDb {
public:
    explicit PostgresDb(const std::string& url) : place_(shown_place(url))
    {
        conn_ = PQconnectdb(url.c_str());
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            const std::string why = conn_ ? _trimmed(PQerrorMessage(conn_)) : "out of memory";
            PQfinish(conn_);
            conn_ = nullptr;
            throw LumevaError(fill_text(tr_text("TagRegister", "Register %1 ist nicht erreichbar: %2"), {place_, why}));
        }
        // Only our own warnings matter; the server's notices ("relation already
        // exists, skipping") would go to stderr.
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
        // Claims and the like need not wait for the disk; a write's record does
        // (durable_commit).
        query("SET synchronous_commit = off", {});
    }
    ~PostgresDb() override { PQfinish(conn_); }

    std::vector<DbRow> query(const std::string& sql, const std::vector<DbValue>& params) override
    {
        const std::string text = dialect(sql);
        std::vector<const char*> values;
        for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
        PGresult* res = PQexecParams(conn_, text.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                     nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(res);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            const std::string why = _trimmed(res ? PQresultErrorMessage(res) : PQerrorMessage(conn_));
            const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
            // 40P01 deadlock detected, 40001 serialization failure.
            const bool conflict = state && (std::string(state) == "40P01" || std::string(state) == "40001");
            PQclear(res);
            if (conflict) {
                throw DbConflict(fill_text(tr_text("TagRegister", "Fehler im Register %1: %2"), {place_, why}));
            }
            _fail(why);
        }
        std::vector<DbRow> rows;
        const int n = PQntuples(res);
        const int columns = PQnfields(res);
        rows.reserve(static_cast<std::size_t>(n));
        for (int r = 0; r < n; ++r) {
            DbRow row;
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(res, r, c)) row.emplace_back();
                else row.emplace_back(std::string(PQgetvalue(res, r, c), static_cast<std::size_t>(PQgetlength(res, r, c))));
            }
            rows.push_back(std::move(row));
        }
        PQclear(res);
        return rows;
    }

    void begin() override { query("BEGIN", {}); }
    void commit() override { query("COMMIT", {}); }
    void rollback() noexcept override
    {
        if (PQstatus(conn_) != CONNECTION_OK) return;
        PQclear(PQexec(conn_, "ROLLBACK"));
    }
    // Two stations starting at once would otherwise both create the tables.
    void lock_schema() override { query("SELECT pg_advisory_xact_lock(74656701)", {}); }
    void durable_commit() override { query("SET LOCAL synchronous_commit = on", {}); }
    const std::string& place() const override { return place_; }

    std::string dialect(const std::string& sql) const override
    {
        std::string text = sql;
        replace_all(text, "{now_ms}", "CAST(EXTRACT(EPOCH FROM clock_timestamp()) * 1000 AS BIGINT)");
        replace_all(text, "{skip_locked}", "FOR UPDATE SKIP LOCKED");
        replace_all(text, "{serial}", "BIGSERIAL PRIMARY KEY");
        return text;
    }

private:
    [[noreturn]] void _fail(const std::string& why)
    {
        if (PQstatus(conn_) != CONNECTION_OK) {
            throw LumevaError(fill_text(tr_text("TagRegister", "Verbindung zum Register %1 verloren: %2"), {place_, why}));
        }
        throw LumevaError(fill_text(tr_text("TagRegister", "Fehler im Register %1: %2"), {place_, why}));
    }

    std::string place_;
    PGconn* conn_ = nullptr;
};

}  // namespace

std::unique_ptr<RegisterDb> open_postgres_db(const std::string& url)
{
    return std::make_unique<PostgresDb>(url);
}

}  // namespace lumeva
