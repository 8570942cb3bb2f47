// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_place.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace lumeva {

bool is_postgres_place(const std::string& where)
{
    return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

std::string shown_place(const std::string& where)
{
    if (!is_postgres_place(where)) return where;
    std::string shown = where;
    const std::size_t scheme = shown.find("://") + 3;
    const std::size_t end_of_authority = shown.find_first_of("/?#", scheme);
    const std::size_t at = shown.rfind('@', end_of_authority == std::string::npos ? shown.size() : end_of_authority);
    if (at != std::string::npos && at >= scheme) {
        const std::size_t colon = shown.find(':', scheme);
        if (colon != std::string::npos && colon < at) shown.erase(colon, at - colon);
    }
    // password=… among the parameters
    for (std::size_t p = shown.find("password="); p != std::string::npos; p = shown.find("password=")) {
        std::size_t begin = p;
        if (begin > 0 && (shown[begin - 1] == '&' || shown[begin - 1] == '?')) --begin;
        const std::size_t end = shown.find('&', p);
        const bool first = shown[begin] == '?';
        shown.erase(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (first && begin < shown.size() && shown[begin] == '&') shown[begin] = '?';
    }
    return shown;
}

std::string default_register_path()
{
    std::filesystem::path base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return (base / "lumeva" / "register.sqlite").string();
}

std::string station_name()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || !name[0]) return "localhost";
    return name;
}

}  // namespace lumeva
