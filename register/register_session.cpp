// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_session.h"

#include "model/file_io.h"
#include "model/layout_file.h"
#include "register/register_place.h"

#include <unistd.h>

namespace lumeva {

RegisterSession::RegisterSession(std::unique_ptr<TagRegister> reg, const std::string& layout_path,
                                 const std::vector<std::string>& fields, const DataTable& table,
                                 const std::string& key_column, int claim_seconds)
    : reg_(std::move(reg)),
      table_(layout_path, read_file_text(layout_path, MAX_LAYOUT_FILE_BYTES), fields, table, key_column),
      station_(station_name()),
      claimer_(station_ + "/" + std::to_string(::getpid())),
      claim_seconds_(claim_seconds)
{
}

void RegisterSession::record(std::size_t row, const std::optional<std::string>& uid, const std::string& reader,
                             const std::vector<std::uint8_t>& bitmap)
{
    TagWrite w;
    w.uid = uid;
    w.layout = table_.name();
    w.layout_path = table_.path();
    w.layout_hash = table_.hash();
    w.key_column = table_.key_column();
    w.row_key = table_.keys().at(row);
    w.content_hash = table_.content_hash(row);
    w.bitmap_hash = sha256_hex(std::string_view(reinterpret_cast<const char*>(bitmap.data()), bitmap.size()));
    w.written_at = utc_now_text();
    w.reader = reader;
    w.station = station_;
    const std::lock_guard lock(mutex_);
    reg_->record(w, claimer(reader));
}

RegisterSession::Remaining RegisterSession::remaining(const std::optional<std::string>& since)
{
    const std::lock_guard lock(mutex_);
    return remaining(*reg_, since);
}

RegisterSession::Remaining RegisterSession::remaining(TagRegister& reg, const std::optional<std::string>& since) const
{
    Remaining r;
    for (const TagWrite& tag : reg.tags(table_.name())) {
        const auto state = table_.state_of(tag);
        if (state == LayoutTable::TagState::stale) ++r.stale;
        if (state == LayoutTable::TagState::row_missing) ++r.row_missing;
        // The times have one fixed form, so their text orders them; a write in
        // the very second of since may have come before it and counts as before.
        const bool in_table = state == LayoutTable::TagState::stale || state == LayoutTable::TagState::current;
        if (since && in_table && tag.written_at <= *since) ++r.written_before;
    }
    r.unbound = reg.unbound_rows(table_.name());
    return r;
}

}  // namespace lumeva
