// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_place.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace lumeva {

// Tells PostgreSQL URLs from file paths, takes passwords out of such URLs and puts them back, and
// supplies the default register path and the station's name. shown_place removes the password for
// display. split_password compares its result with the input to see whether there was one and then
// cuts it from the same spot, so the two must agree on where a password can stand.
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
    // The last @ before the path, query or fragment ends the password, so one that contains an @
    // goes completely: after the scheme, "u:p@q@host" becomes "u@host".
    const std::size_t at = shown.rfind('@', end_of_authority == std::string::npos ? shown.size() : end_of_authority);
    if (at != std::string::npos && at >= scheme) {
        const std::size_t colon = shown.find(':', scheme);
        // A colon behind the @ belongs to the port and stays.
        if (colon != std::string::npos && colon < at) shown.erase(colon, at - colon);
    }
    // password=… among the parameters
    for (std::size_t p = shown.find("password="); p != std::string::npos; p = shown.find("password=")) {
        std::size_t begin = p;
        // The separator in front goes with the parameter, so none is left dangling.
        if (begin > 0 && (shown[begin - 1] == '&' || shown[begin - 1] == '?')) --begin;
        const std::size_t end = shown.find('&', p);
        const bool first = shown[begin] == '?';
        shown.erase(begin, end == std::string::npos ? std::string::npos : end - begin);
        // When the first parameter was removed, the next one has to open the query:
        // "?password=x&a=b" shrinks to "&a=b" and then becomes "?a=b".
        if (first && begin < shown.size() && shown[begin] == '&') shown[begin] = '?';
    }
    return shown;
}

namespace {

int _hex_value(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string _percent_decoded(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "%41" gives 4 * 16 + 1 = 65, the letter A. A percent sign without two hex digits behind
        // it is kept as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = _hex_value(text[i + 1]), low = _hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

PlaceAndPassword split_password(const std::string& where)
{
    PlaceAndPassword parts{shown_place(where), ""};
    // An unchanged place means that nothing was removed, so there is no password to look for.
    if (parts.place == where) return parts;
    const std::size_t scheme = where.find("://") + 3;
    const std::size_t end_of_authority = where.find_first_of("/?#", scheme);
    const std::size_t at = where.rfind('@', end_of_authority == std::string::npos ? where.size() : end_of_authority);
    const std::size_t colon = where.find(':', scheme);
    // A password before the host is taken ahead of one among the parameters.
    if (at != std::string::npos && at >= scheme && colon != std::string::npos && colon < at) {
        parts.password = _percent_decoded(where.substr(colon + 1, at - colon - 1));
        return parts;
    }
    if (const std::size_t p = where.find("password="); p != std::string::npos) {
        // 9 is the length of "password=".
        const std::size_t begin = p + 9;
        const std::size_t end = where.find('&', begin);
        parts.password = _percent_decoded(where.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    }
    return parts;
}

// Adds the password as a query parameter, where split_password finds and decodes it again. Without
// a password, or for a place that is no PostgreSQL URL, the text comes back unchanged.
std::string with_password(const std::string& where, const std::string& password)
{
    if (password.empty() || !is_postgres_place(where)) return where;
    static const char* const HEX = "0123456789ABCDEF";
    std::string encoded;
    // Unsigned, so that bytes from 0x80 up give valid indexes into HEX. An & in the password
    // becomes "%26" and cannot end the parameter early.
    for (const unsigned char c : password) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += HEX[c >> 4];
            encoded += HEX[c & 15];
        }
    }
    const std::size_t fragment = where.find('#');
    // A fragment is dropped, as a parameter appended behind it would not belong to the query.
    std::string url = where.substr(0, fragment);
    url += (url.find('?') == std::string::npos ? "?" : "&");
    url += "password=" + encoded;
    return url;
}

std::string default_register_path()
{
    std::filesystem::path base;
    // A variable that is set but empty counts as unset; without either one the path starts in the
    // current directory.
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
    // One byte less than the zeroed buffer is offered, so the name stays terminated even when it
    // is cut off.
    if (::gethostname(name, sizeof name - 1) != 0 || !name[0]) return "localhost";
    return name;
}

}  // namespace lumeva
