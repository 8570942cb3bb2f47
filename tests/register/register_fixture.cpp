// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/register/register_fixture.h"

#include <atomic>

#include <unistd.h>

namespace lumeva::test {

PgCluster& shared_cluster()
{
    static PgCluster cluster;
    static const bool started = cluster.start();
    (void)started;
    return cluster;
}

std::string fresh_register_place(const std::string& backend, const std::filesystem::path& dir, std::string& why)
{
    static std::atomic<int> number = 0;
    const int n = ++number;
    if (backend == "sqlite") return (dir / ("register-" + std::to_string(n) + ".sqlite")).string();
    PgCluster& cluster = shared_cluster();
    if (!cluster.running()) {
        why = cluster.unavailable();
        return "";
    }
    const std::string url = cluster.new_database("register_" + std::to_string(::getpid()) + "_" + std::to_string(n));
    if (url.empty()) why = "createdb ist gescheitert";
    return url;
}

TagWrite sample_write(const std::optional<std::string>& uid, const std::string& key, const std::string& layout)
{
    TagWrite w;
    w.uid = uid;
    w.layout = layout;
    w.layout_path = "/shop/" + layout;
    w.layout_hash = "lh";
    w.key_column = "EAN";
    w.row_key = key;
    w.content_hash = "ch-" + key;
    w.bitmap_hash = "bh-" + key;
    w.written_at = "2026-12-21T10:00:00Z";
    w.reader = "Reader A";
    w.station = "kasse-1";
    return w;
}

}  // namespace lumeva::test
