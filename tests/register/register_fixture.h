// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Registers for tests: a SQLite file in a temporary folder, or a fresh database
// on a PostgreSQL server of the test program's own (started once, on first use).

#include "register/tag_register.h"
#include "tests/register/pg_cluster.h"

#include <filesystem>
#include <memory>
#include <string>

namespace lumeva::test {

// The test program's server; started on first use, stopped at exit.
PgCluster& shared_cluster();

// A register place for the backend "sqlite" or "postgres": a file path or URL.
// Empty when the backend cannot run here (the reason in why).
std::string fresh_register_place(const std::string& backend, const std::filesystem::path& dir, std::string& why);

// A write with every field filled, for uid (none: ohne Kennung) and row key.
TagWrite sample_write(const std::optional<std::string>& uid, const std::string& key, const std::string& layout = "a.lumeva");

}  // namespace lumeva::test
