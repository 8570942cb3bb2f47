// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/tag_content.h"

#include "model/errors.h"
#include "model/translate.h"

#include <openssl/evp.h>

#include <dlfcn.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <unordered_map>

namespace lumeva {

namespace {

// libcrypto's digest, looked up at the first checksum, so that the programs
// start without mapping the library; kept loaded for the program's life.
struct DigestApi {
    decltype(&EVP_Digest) digest = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
};

DigestApi _load_digest()
{
    DigestApi api;
    void* handle = ::dlopen(LUMEVA_LIBCRYPTO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return api;
    api.digest = reinterpret_cast<decltype(&EVP_Digest)>(::dlsym(handle, "EVP_Digest"));
    api.sha256 = reinterpret_cast<decltype(&EVP_sha256)>(::dlsym(handle, "EVP_sha256"));
    return api;
}

}  // namespace

std::string sha256_hex(std::string_view bytes)
{
    static const DigestApi api = _load_digest();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!api.digest || !api.sha256 ||
        api.digest(bytes.data(), bytes.size(), digest, &length, api.sha256(), nullptr) != 1) {
        throw LumevaError(tr_text("TagRegister", "Die Prüfsumme kann nicht berechnet werden"));
    }
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += DIGITS[digest[i] >> 4];
        hex += DIGITS[digest[i] & 0x0F];
    }
    return hex;
}

namespace {

// The rows of the table by their key in the column (by their numbers, "1" for
// the first, without a column), into keys and rows; raises for a column the
// table lacks, an empty key or a key that stands in two rows.
void _index_keys(const DataTable& table, const std::string& key_column, std::vector<std::string>& keys,
                 std::unordered_map<std::string, std::size_t>& rows)
{
    std::size_t key = std::string::npos;
    if (!key_column.empty()) {
        key = table.column_index(key_column);
        if (key == std::string::npos) {
            throw LumevaError(fill_text(tr_text("TagRegister", "Die Tabelle hat keine Spalte „%1“ für --key"), {key_column}));
        }
    }
    keys.reserve(table.rows.size());
    rows.reserve(table.rows.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        std::string k = key == std::string::npos ? std::to_string(r + 1) : table.rows[r][key];
        if (k.empty()) {
            throw LumevaError(fill_text(tr_text("TagRegister", "Zeile %1 hat keinen Schlüssel in der Spalte „%2“"),
                                        {std::to_string(r + 1), key_column}));
        }
        const auto [it, fresh] = rows.emplace(k, r);
        if (!fresh) {
            throw LumevaError(fill_text(tr_text("TagRegister", "Der Schlüssel „%1“ steht in Zeile %2 und in Zeile %3"),
                                        {k, std::to_string(it->second + 1), std::to_string(r + 1)}));
        }
        keys.push_back(std::move(k));
    }
}

}  // namespace

void check_key_column(const DataTable& table, const std::string& key_column)
{
    std::vector<std::string> keys;
    std::unordered_map<std::string, std::size_t> rows;
    _index_keys(table, key_column, keys, rows);
}

LayoutTable::LayoutTable(const std::string& layout_path, std::string_view layout_bytes,
                         const std::vector<std::string>& fields, const DataTable& table, const std::string& key_column)
    : name_(std::filesystem::path(layout_path).filename().string()),
      path_(std::filesystem::absolute(layout_path).lexically_normal().string()),
      hash_(sha256_hex(layout_bytes)),
      key_column_(key_column),
      table_(table)
{
    for (const auto& f : fields) {
        const std::size_t c = table.column_index(f);
        if (c != std::string::npos) field_columns_.push_back(c);
    }
    _index_keys(table, key_column, keys_, rows_);
}

std::optional<std::size_t> LayoutTable::row_of(const std::string& key) const
{
    const auto it = rows_.find(key);
    if (it == rows_.end()) return std::nullopt;
    return it->second;
}

std::string LayoutTable::content_hash(std::size_t row) const
{
    // Each value with its length in front, so no two rows give the same bytes.
    std::string bytes = hash_;
    for (std::size_t c : field_columns_) {
        const std::string& value = table_.rows.at(row)[c];
        bytes += '\0' + std::to_string(value.size()) + ':' + value;
    }
    return sha256_hex(bytes);
}

LayoutTable::TagState LayoutTable::state_of(const TagWrite& tag) const
{
    if (tag.layout != name_ || tag.key_column != key_column_) return TagState::other_layout;
    const auto row = row_of(tag.row_key);
    if (!row) return TagState::row_missing;
    return tag.content_hash == content_hash(*row) ? TagState::current : TagState::stale;
}

std::string tag_state_text(LayoutTable::TagState state)
{
    switch (state) {
    case LayoutTable::TagState::current: return tr_text("TagRegister", "aktuell");
    case LayoutTable::TagState::stale: return tr_text("TagRegister", "veraltet");
    case LayoutTable::TagState::row_missing: return tr_text("TagRegister", "Zeile fehlt");
    case LayoutTable::TagState::other_layout: return tr_text("TagRegister", "anderes Layout");
    }
    return "";
}

std::string utc_now_text()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace lumeva
