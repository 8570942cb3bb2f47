// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/series_readers.h"

#include "model/errors.h"
#include "model/translate.h"
#include "tag/pcsc_client.h"

namespace lumeva::cli {

// Asks PC/SC for the connected readers and picks those a series uses. An empty list is an error
// whatever the options; after that --all-readers goes before --reader, and without either the
// first reader is taken.
std::vector<std::string> series_readers(const ParsedArgs& p)
{
    PcscClient client(nullptr);
    const ReaderListing listing = client.reader_listing();
    const std::vector<std::string>& listed = listing.names;
    if (listed.empty()) throw LumevaError(listing.empty_reason());
    if (p.flag("--all-readers")) return listed;
    if (const std::string* reader = p.option("--reader")) {
        // The whole name must match exactly, including case.
        for (const auto& name : listed) {
            if (name == *reader) return {name};
        }
        throw LumevaError(fill_text(tr_text("SeriesCommand", "Reader nicht gefunden: %1"), {*reader}));
    }
    return {listed.front()};
}

}  // namespace lumeva::cli
