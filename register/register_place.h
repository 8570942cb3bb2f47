// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace lumeva {

// True for a register in PostgreSQL: a postgresql:// or postgres:// URL.
bool is_postgres_place(const std::string& where);

// The place as it may be shown: a URL without its password
// ("postgresql://anna@host/db" for "postgresql://anna:secret@host/db", and a
// "password=" parameter left out); a file path as it is.
std::string shown_place(const std::string& where);

// The register file used when none is named: $XDG_DATA_HOME/lumeva/register.sqlite,
// without XDG_DATA_HOME $HOME/.local/share/lumeva/register.sqlite.
std::string default_register_path();

// This computer's name, as recorded with every write ("station").
std::string station_name();

}  // namespace lumeva
