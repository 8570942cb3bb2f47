// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/data_table.h"
#include "register/tag_content.h"
#include "register/tag_register.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lumeva {

// How long a station's claim on a row lasts: longer than any write takes.
inline constexpr int DEFAULT_CLAIM_SECONDS = 30;

// The register, a layout and its table as one series or update sees them. The
// workers of several readers share it: every call takes its lock.
class RegisterSession {
public:
    RegisterSession(std::unique_ptr<TagRegister> reg, const std::string& layout_path,
                    const std::vector<std::string>& fields, const DataTable& table, const std::string& key_column,
                    int claim_seconds);

    const LayoutTable& table() const { return table_; }
    // Who claims a row: the station's host name, process id and reader, so that
    // neither two stations nor two readers of one station hold the same row.
    std::string claimer(const std::string& reader) const { return claimer_ + "/" + reader; }

    // Records the row written to the tag, and gives its claim back.
    void record(std::size_t row, const std::optional<std::string>& uid, const std::string& reader, const std::vector<std::uint8_t>& bitmap);

    // Runs f with the register, under the session's lock.
    template <typename F>
    auto with(F&& f)
    {
        const std::lock_guard lock(mutex_);
        return f(*reg_);
    }
    // Tags of this layout whose picture is stale, and rows no tag is bound to;
    // with since (a time as written_at has it) also the tags of the table's rows
    // last written before then or in its second.
    struct Remaining {
        std::size_t stale = 0;
        std::size_t row_missing = 0;
        std::size_t unbound = 0;
        std::size_t written_before = 0;
    };
    Remaining remaining(const std::optional<std::string>& since = std::nullopt);
    // The same over another connection to the register (a watcher's own, so that
    // the workers need not wait for it).
    Remaining remaining(TagRegister& other, const std::optional<std::string>& since = std::nullopt) const;

    int claim_seconds() const { return claim_seconds_; }

private:
    std::mutex mutex_;
    std::unique_ptr<TagRegister> reg_;
    LayoutTable table_;
    std::string station_;
    std::string claimer_;
    int claim_seconds_;
};

}  // namespace lumeva
