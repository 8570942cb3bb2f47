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

// A register's place without its password, and the password (decoded; empty
// when it has none): what a window shows and what it keeps apart.
struct PlaceAndPassword {
    std::string place;
    std::string password;
};
PlaceAndPassword split_password(const std::string& where);

// The postgresql:// URL with the password added as a parameter of its own
// (percent-encoded); where as it is for an empty password or a file.
std::string with_password(const std::string& where, const std::string& password);

// The register file used when none is named: $XDG_DATA_HOME/lumeva/register.sqlite,
// without XDG_DATA_HOME $HOME/.local/share/lumeva/register.sqlite.
std::string default_register_path();

// This computer's name, as recorded with every write ("station").
std::string station_name();

}  // namespace lumeva
