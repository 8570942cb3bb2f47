// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/json.h"

#include <cstdint>
#include <string_view>

namespace lumeva {

// One JSON value as the value readers see it, without a copy of it: its type,
// the scalar it holds, or the text of a string. Readers that get their values
// from another parser fill it straight from that parser's values; json then
// points at the value as a Json document for an array or an object (its text
// form needs it), and may be null for everything else.
struct JsonView {
    Json::value_t type = Json::value_t::null;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsigned_integer = 0;
    double real = 0;
    std::string_view text;  // a string's bytes, as they stand in the value
    bool empty = true;      // an array or object without members
    const Json* json = nullptr;
};

inline JsonView json_view(const Json& value)
{
    JsonView v;
    v.type = value.type();
    v.json = &value;
    switch (v.type) {
    case Json::value_t::boolean: v.boolean = value.get<bool>(); break;
    case Json::value_t::number_integer: v.integer = value.get<std::int64_t>(); break;
    case Json::value_t::number_unsigned: v.unsigned_integer = value.get<std::uint64_t>(); break;
    case Json::value_t::number_float: v.real = value.get<double>(); break;
    case Json::value_t::string: v.text = value.get_ref<const std::string&>(); break;
    case Json::value_t::array:
    case Json::value_t::object: v.empty = value.empty(); break;
    default: break;
    }
    return v;
}

}  // namespace lumeva
