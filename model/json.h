// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

namespace lumeva {

// Layout files keep their key order, so every JSON value in the system is ordered.
using Json = nlohmann::ordered_json;

}  // namespace lumeva
