// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/json_reader.h"

#include "model/errors.h"
#include "model/huge_pages.h"
#include "model/translate.h"
#include "model/value_cleaning.h"

#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumeva {

static_assert(JSON_PADDING >= simdjson::SIMDJSON_PADDING);

namespace {

bool _is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A number token whose value is too large for a real number, by its place among
// all number tokens of the text.
struct Overflow {
    std::size_t ordinal = 0;
    bool negative = false;
};

// The JSON library refuses numbers beyond the range of real numbers outright.
// This pass finds them the way the library splits the text into tokens (strings
// skipped, numbers by the JSON grammar, longest match) and gives back a copy in
// which each is replaced by a zero of the same length and sign ("0e000"). The
// zero keeps the first character of a negative token, ends in exponent digits
// and so ends where the original token ended: the library splits the copy into
// the same tokens up to its first error, and reports that error at the same
// place. Empty when nothing needed replacing.
std::optional<std::string> _zero_overflowing_numbers(std::string_view text, std::vector<Overflow>& overflows)
{
    std::optional<std::string> copy;
    std::size_t ordinal = 0;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < n && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
            ++i;
            continue;
        }
        if (c != '-' && !_is_digit(c)) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        bool real = false;
        if (text[i] == '-') ++i;
        if (i < n && text[i] == '0') ++i;
        else while (i < n && _is_digit(text[i])) ++i;
        if (i + 1 < n && text[i] == '.' && _is_digit(text[i + 1])) {
            for (++i; i < n && _is_digit(text[i]);) ++i;
        }
        if (i < n && (text[i] == 'e' || text[i] == 'E')) {
            std::size_t j = i + 1;
            if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
            if (j < n && _is_digit(text[j])) {
                while (j < n && _is_digit(text[j])) ++j;
                i = j;
                real = true;
            }
        }
        if (i == start || (i == start + 1 && text[start] == '-')) {
            i = start + 1;  // not a number; the library reports the error
            continue;
        }
        const std::string_view token = text.substr(start, i - start);
        const bool negative = token[0] == '-';
        // Only an exponent or some 309 digits reach beyond the range.
        if ((real || token.size() > 300) && decimal_overflows(negative ? token.substr(1) : token)) {
            overflows.push_back({ordinal, negative});
            if (!copy) copy.emplace(text);
            std::size_t k = negative ? start + 1 : start;
            (*copy)[k++] = '0';
            (*copy)[k++] = 'e';
            std::fill(copy->begin() + static_cast<std::ptrdiff_t>(k), copy->begin() + static_cast<std::ptrdiff_t>(i), '0');
        }
        ++ordinal;
    }
    return copy;
}

// Builds the document from the parser's events, checking depth and counting
// values as it goes: every object, array, number, text, boolean and null is one
// value (keys are not).
class DocumentBuilder {
public:
    explicit DocumentBuilder(std::vector<Overflow> overflows) : overflows_(std::move(overflows)) {}
    // A builder of one value inside a larger document: its depth counts from
    // depth, and its values go to the document's count.
    DocumentBuilder(std::size_t depth, long& values) : depth_(depth), values_(&values) {}

    bool null() { return value(Json(nullptr)); }
    bool boolean(bool v) { return value(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return number(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return number(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return number(Json(v)); }
    bool string(Json::string_t& v) { return value(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return value(Json(std::move(v))); }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(Json::string_t& k)
    {
        key_ = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const Json::exception& e)
    {
        error_byte_ = position;
        error_out_of_range_ = dynamic_cast<const Json::out_of_range*>(&e) != nullptr;
        return false;
    }

    Json& root() { return root_; }
    std::size_t error_byte() const { return error_byte_; }
    bool error_out_of_range() const { return error_out_of_range_; }

private:
    // An open object or array. Large objects get an index of their keys so that
    // every key is found in constant time.
    struct Open {
        Json* value = nullptr;
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> keys;
    };
    static constexpr std::size_t INDEX_FROM_KEYS = 16;

    void count(std::size_t depth)
    {
        if (depth_ + depth > static_cast<std::size_t>(MAX_JSON_DEPTH))
            throw LumevaError(tr_text("Json", "Kein gültiges Layout: die Daten sind zu tief verschachtelt"));
        if (++*values_ > MAX_JSON_VALUES)
            throw LumevaError(tr_text("Json", "Kein gültiges Layout: die Datei enthält zu viele Werte"));
    }

    bool number(Json v)
    {
        if (next_overflow_ < overflows_.size() && overflows_[next_overflow_].ordinal == numbers_) {
            const double inf = std::numeric_limits<double>::infinity();
            v = Json(overflows_[next_overflow_].negative ? -inf : inf);
            ++next_overflow_;
        }
        ++numbers_;
        return value(std::move(v));
    }

    bool value(Json v)
    {
        count(stack_.size());
        place(std::move(v));
        return true;
    }

    bool open(Json container)
    {
        count(stack_.size());
        stack_.push_back({place(std::move(container)), nullptr});
        return true;
    }

    bool close()
    {
        stack_.pop_back();
        return true;
    }

    // Puts the value where the parser is: the root, the end of the open array,
    // or under the last key of the open object.
    Json* place(Json v)
    {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Open& top = stack_.back();
        if (top.value->is_array()) {
            auto& array = top.value->get_ref<Json::array_t&>();
            array.push_back(std::move(v));
            return &array.back();
        }
        auto& object = top.value->get_ref<Json::object_t&>();
        auto& entries = static_cast<Json::object_t::Container&>(object);
        if (!top.keys && entries.size() >= INDEX_FROM_KEYS) {
            top.keys = std::make_unique<std::unordered_map<std::string, std::size_t>>();
            for (std::size_t k = 0; k < entries.size(); ++k) top.keys->emplace(entries[k].first, k);
        }
        std::optional<std::size_t> at;
        if (top.keys) {
            if (auto it = top.keys->find(key_); it != top.keys->end()) at = it->second;
        } else {
            for (std::size_t k = 0; k < entries.size(); ++k) {
                if (entries[k].first == key_) { at = k; break; }
            }
        }
        if (at) {
            entries[*at].second = std::move(v);
            return &entries[*at].second;
        }
        if (top.keys) top.keys->emplace(key_, entries.size());
        entries.emplace_back(std::move(key_), std::move(v));
        return &entries.back().second;
    }

    std::vector<Overflow> overflows_;
    std::size_t next_overflow_ = 0;
    std::size_t numbers_ = 0;
    std::size_t depth_ = 0;
    long own_values_ = 0;
    long* values_ = &own_values_;
    std::vector<Open> stack_;
    std::string key_;
    Json root_;
    std::size_t error_byte_ = 0;
    bool error_out_of_range_ = false;
};

// "Kein gültiges JSON (Fehler in Zeile 3, Spalte 5)" for the byte's line and column.
std::string _error_at_text(std::string_view text, std::size_t byte)
{
    byte = std::min(byte, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < byte; ++i) {
        if (text[i] == '\n') { ++line; column = 1; }
        else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
    }
    return fill_text(tr_text("Json", "Kein gültiges JSON (Fehler in Zeile %1, Spalte %2)"),
                     {std::to_string(line), std::to_string(column)});
}

// Feeds a document the fast reader accepted to the builder in document order, so
// that depth, value count and repeated keys follow the same rules as with the
// library's reader. False when a text holds an encoded surrogate: the library
// refuses an unpaired \uDC00 escape, and not every version of the fast reader
// does.
// Whether the text being read may hold an escaped surrogate ("\ud800" to
// "\udfff"): only then can a text the fast reader gives hold one, since it
// refuses them as raw bytes. Set for the read by SurrogateCheck.
thread_local bool _escapes_surrogate = true;

bool _may_escape_surrogate(std::string_view text)
{
    for (const char* p = text.data(); const void* found = std::memchr(p, '\\', static_cast<std::size_t>(text.data() + text.size() - p));) {
        const char* b = static_cast<const char*>(found);
        const std::size_t left = static_cast<std::size_t>(text.data() + text.size() - b);
        if (left >= 3 && b[1] == 'u' && (b[2] == 'd' || b[2] == 'D')) return true;
        // An escaped backslash is skipped whole, so that its second half starts nothing.
        p = b + (left >= 2 ? 2 : 1);
    }
    return false;
}

class SurrogateCheck {
public:
    explicit SurrogateCheck(std::string_view text) : before_(_escapes_surrogate)
    {
        _escapes_surrogate = _may_escape_surrogate(text);
    }
    ~SurrogateCheck() { _escapes_surrogate = before_; }
    SurrogateCheck(const SurrogateCheck&) = delete;
    SurrogateCheck& operator=(const SurrogateCheck&) = delete;

private:
    bool before_;
};

bool _plain(std::string_view v)
{
    if (!_escapes_surrogate) return true;
    const auto surrogate = [&](std::size_t i) {
        return i + 1 < v.size() && static_cast<unsigned char>(v[i + 1]) >= 0xA0;
    };
    // Most texts are a few letters: a loop is quicker than a call to search them.
    if (v.size() < 32) {
        for (std::size_t i = 0; i < v.size(); ++i)
            if (static_cast<unsigned char>(v[i]) == 0xED && surrogate(i)) return false;
        return true;
    }
    for (std::size_t i = v.find('\xED'); i != std::string_view::npos; i = v.find('\xED', i + 1)) {
        if (surrogate(i)) return false;
    }
    return true;
}

bool _plain_text(std::string_view v, std::string& out)
{
    if (!_plain(v)) return false;
    out.assign(v);
    return true;
}

bool _feed(const simdjson::dom::element& e, DocumentBuilder& builder)
{
    using simdjson::dom::element_type;
    const auto text = _plain_text;
    std::string s;
    switch (e.type()) {
    case element_type::ARRAY: {
        simdjson::dom::array array;
        if (e.get(array) != simdjson::SUCCESS) return false;
        builder.start_array(std::size_t(-1));
        for (const simdjson::dom::element child : array) {
            if (!_feed(child, builder)) return false;
        }
        return builder.end_array();
    }
    case element_type::OBJECT: {
        simdjson::dom::object object;
        if (e.get(object) != simdjson::SUCCESS) return false;
        builder.start_object(std::size_t(-1));
        for (const simdjson::dom::key_value_pair field : object) {
            if (!text(field.key, s)) return false;
            builder.key(s);
            if (!_feed(field.value, builder)) return false;
        }
        return builder.end_object();
    }
    case element_type::INT64: {
        // The library reads a whole number without a sign as unsigned.
        const std::int64_t v = e.get_int64().value_unsafe();
        return v >= 0 ? builder.number_unsigned(static_cast<std::uint64_t>(v)) : builder.number_integer(v);
    }
    case element_type::UINT64: return builder.number_unsigned(e.get_uint64().value_unsafe());
    case element_type::DOUBLE: return builder.number_float(e.get_double().value_unsafe(), s);
    case element_type::STRING:
        if (!text(e.get_string().value_unsafe(), s)) return false;
        return builder.string(s);
    case element_type::BOOL: return builder.boolean(e.get_bool().value_unsafe());
    case element_type::NULL_VALUE: return builder.null();
    }
    return false;
}

// The fast reader indexes every structural character and stores every value
// before the values are counted. Outside strings, each value but the first
// follows a comma, colon or opening bracket, and so does each key: a text with
// more of them than twice the value limit goes to the library reader, which
// stops at the limit, so that a hostile file costs at most a few times its size
// in memory (its texts once more, its values a few bytes each).
constexpr std::size_t FAST_READER_MAX_SEPARATORS = 2 * static_cast<std::size_t>(MAX_JSON_VALUES);

// The number of commas, colons and opening brackets, 16 bytes at a time.
std::size_t _count_separators(std::string_view text)
{
    using Bytes = unsigned char __attribute__((vector_size(16)));
    const auto is = [](Bytes v, unsigned char c) { return v == (Bytes{} + c); };
    std::size_t count = 0;
    std::size_t i = 0;
    while (text.size() - i >= 16) {
        // Each lane counts down by one per hit; 255 rounds cannot wrap it.
        Bytes lanes{};
        for (int round = 0; round < 255 && text.size() - i >= 16; ++round, i += 16) {
            Bytes v;
            std::memcpy(&v, text.data() + i, 16);
            lanes += is(v, ',') | is(v, ':') | is(v, '[') | is(v, '{');
        }
        for (int lane = 0; lane < 16; ++lane) count += static_cast<unsigned char>(-lanes[lane]);
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        count += c == ',' || c == ':' || c == '[' || c == '{';
    }
    return count;
}

bool _fits_fast_reader(std::string_view text)
{
    return _count_separators(text) <= FAST_READER_MAX_SEPARATORS;
}

// Room in the fast reader for a text of size bytes. Its index of the text's
// characters, its values and its texts are written once each, front to back:
// on huge pages a large text costs a page fault every 2 MiB instead of every
// 4 KiB. The sizes given are the least the reader takes for the text.
bool _make_room(simdjson::dom::parser& parser, std::size_t size)
{
    const std::size_t room = std::max(size, simdjson::dom::MINIMAL_DOCUMENT_CAPACITY);
    if (parser.allocate(room) != simdjson::SUCCESS || parser.doc.allocate(room) != simdjson::SUCCESS) return false;
    if (parser.implementation)
        prefer_huge_pages(parser.implementation->structural_indexes.get(), size * sizeof(std::uint32_t));
    prefer_huge_pages(parser.doc.tape.get(), size * sizeof(std::uint64_t));
    prefer_huge_pages(parser.doc.string_buf.get(), 5 * size / 3);
    return true;
}

// The document, or none when the fast reader refuses the text or cannot tell
// that the library would read it the same way.
std::optional<Json> _read_fast(std::string_view text, bool padded)
{
    if (!_fits_fast_reader(text)) return std::nullopt;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    const SurrogateCheck check(text);
    if (!_make_room(parser, text.size())) return std::nullopt;
    if (parser.parse(text.data(), text.size(), !padded).get(root) != simdjson::SUCCESS) return std::nullopt;
    DocumentBuilder builder({});
    if (!_feed(root, builder)) return std::nullopt;
    return std::move(builder.root());
}

// Counts a value that no record keeps and its members as the builder counts
// them, and checks its texts as _feed does; false when the library reader must
// read the document.
bool _walk(const simdjson::dom::element& e, std::size_t depth, long& values)
{
    using simdjson::dom::element_type;
    if (depth > static_cast<std::size_t>(MAX_JSON_DEPTH) || ++values > MAX_JSON_VALUES) return false;
    switch (e.type()) {
    case element_type::ARRAY: {
        simdjson::dom::array array;
        if (e.get(array) != simdjson::SUCCESS) return false;
        for (const simdjson::dom::element child : array)
            if (!_walk(child, depth + 1, values)) return false;
        return true;
    }
    case element_type::OBJECT: {
        simdjson::dom::object object;
        if (e.get(object) != simdjson::SUCCESS) return false;
        for (const simdjson::dom::key_value_pair field : object)
            if (!_plain(field.key) || !_walk(field.value, depth + 1, values)) return false;
        return true;
    }
    case element_type::STRING: return _plain(e.get_string().value_unsafe());
    default: return true;
    }
}

// Fills v with the view of a member value of an entry (its type and what that
// type reads), counted as the builder counts it. An array or object becomes a
// document of its own in owned, which the view points at.
bool _view(const simdjson::dom::element& e, long& values, std::deque<Json>& owned, JsonView& v)
{
    using simdjson::dom::element_type;
    constexpr std::size_t depth = 3;  // root, "objects", the entry, its member
    switch (e.type()) {
    case element_type::ARRAY:
    case element_type::OBJECT: {
        DocumentBuilder builder(depth, values);
        if (!_feed(e, builder)) return false;
        const Json& json = owned.emplace_back(std::move(builder.root()));
        v = json_view(json);
        return true;
    }
    default: break;
    }
    if (++values > MAX_JSON_VALUES) return false;
    switch (e.type()) {
    case element_type::INT64: {
        // The library reads a whole number without a sign as unsigned.
        const std::int64_t i = e.get_int64().value_unsafe();
        if (i >= 0) {
            v.type = Json::value_t::number_unsigned;
            v.unsigned_integer = static_cast<std::uint64_t>(i);
        } else {
            v.type = Json::value_t::number_integer;
            v.integer = i;
        }
        return true;
    }
    case element_type::UINT64:
        v.type = Json::value_t::number_unsigned;
        v.unsigned_integer = e.get_uint64().value_unsafe();
        return true;
    case element_type::DOUBLE:
        v.type = Json::value_t::number_float;
        v.real = e.get_double().value_unsafe();
        return true;
    case element_type::STRING:
        v.type = Json::value_t::string;
        v.text = e.get_string().value_unsafe();
        return _plain(v.text);
    case element_type::BOOL:
        v.type = Json::value_t::boolean;
        v.boolean = e.get_bool().value_unsafe();
        return true;
    case element_type::NULL_VALUE: v.type = Json::value_t::null; return true;
    default: return false;
    }
}

// Reads one entry of "objects" into fields (an object) or only counts it (any
// other value); false when the library reader must read the document.
bool _entry_fields(const simdjson::dom::element& e, long& values, std::deque<Json>& owned, EntryFields& fields,
                   bool& is_object)
{
    simdjson::dom::object object;
    is_object = e.get(object) == simdjson::SUCCESS;
    if (!is_object) return _walk(e, 2, values);
    if (++values > MAX_JSON_VALUES) return false;
    fields.clear();
    for (const simdjson::dom::key_value_pair field : object) {
        if (!_plain(field.key)) return false;
        const std::optional<EntryKey> key = EntryFields::key_of(field.key);
        if (!key) {
            if (!_walk(field.value, 3, values)) return false;
            continue;
        }
        if (!_view(field.value, values, owned, fields.put(*key))) return false;
    }
    return true;
}

// The root object's members but the entries of "objects", which go to entry one
// at a time; false when the library reader must read the document.
bool _feed_layout(const simdjson::dom::object& root, const LayoutEntrySink& entry, Json& out)
{
    long values = 0;
    DocumentBuilder builder(0, values);
    builder.start_object(std::size_t(-1));
    std::string key;
    bool objects_seen = false;
    EntryFields fields;
    std::deque<Json> owned;
    for (const simdjson::dom::key_value_pair field : root) {
        if (!_plain_text(field.key, key)) return false;
        const bool objects = key == "objects";
        // A second "objects" member replaces the first, and so the entries handed already.
        if (objects && objects_seen) return false;
        builder.key(key);
        simdjson::dom::array array;
        if (!objects || field.value.get(array) != simdjson::SUCCESS) {
            if (!_feed(field.value, builder)) return false;
            continue;
        }
        objects_seen = true;
        builder.start_array(std::size_t(-1));
        builder.end_array();
        const std::size_t count = array.size();
        std::size_t index = 0;
        for (const simdjson::dom::element child : array) {
            bool is_object = false;
            if (!_entry_fields(child, values, owned, fields, is_object)) return false;
            if (is_object) entry(index, count, fields);
            owned.clear();
            ++index;
        }
    }
    builder.end_object();
    out = std::move(builder.root());
    return true;
}

void _refuse_byte_order_mark(std::string_view text)
{
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        throw LumevaError(tr_text("Json", "Kein gültiges JSON: die Datei beginnt mit einer UTF-8-Byte-Order-Mark"));
}

Json _read_text(std::string_view text, bool padded)
{
    _refuse_byte_order_mark(text);
    if (auto fast = _read_fast(text, padded)) return std::move(*fast);
    return _read_json_text_stepwise(text);
}

}  // namespace

Json _read_json_text_stepwise(std::string_view text)
{
    _refuse_byte_order_mark(text);

    std::vector<Overflow> overflows;
    const std::optional<std::string> zeroed = _zero_overflowing_numbers(text, overflows);
    const std::string_view input = zeroed ? std::string_view(*zeroed) : text;

    DocumentBuilder builder(std::move(overflows));
    bool ok = false;
    try {
        ok = Json::sax_parse(input.begin(), input.end(), &builder);
    } catch (const Json::exception&) {
        throw LumevaError(tr_text("Json", "Kein gültiges JSON"));
    }
    if (ok) return std::move(builder.root());
    // A number the pass above did not replace, should its reading ever differ.
    if (builder.error_out_of_range()) throw LumevaError(tr_text("Json", "Kein gültiges JSON: eine Zahl ist zu groß"));
    // The position is one past the character that could not be read.
    const std::size_t byte = builder.error_byte();
    const std::size_t at = byte > 0 ? byte - 1 : 0;
    if (at >= text.size()) throw LumevaError(tr_text("Json", "Kein gültiges JSON: die Datei endet vorzeitig"));
    throw LumevaError(_error_at_text(text, at));
}

bool read_json_layout(std::string_view text, bool padded, Json& root, const LayoutEntrySink& entry)
{
    _refuse_byte_order_mark(text);
    if (!_fits_fast_reader(text)) return false;
    simdjson::dom::parser parser;
    simdjson::dom::object object;
    const SurrogateCheck check(text);
    if (!_make_room(parser, text.size())) return false;
    if (parser.parse(text.data(), text.size(), !padded).get(object) != simdjson::SUCCESS) return false;
    return _feed_layout(object, entry, root);
}

Json read_json_text(std::string_view text)
{
    return _read_text(text, false);
}

Json read_json_text_padded(std::string_view text)
{
    return _read_text(text, true);
}

}  // namespace lumeva
