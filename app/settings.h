// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace lumeva {

// The maker's online shop, opened by a click on the logo in the header.
inline constexpr const char* SHOP_URL = "https://www.orvanto.example/onlineshop";

}  // namespace lumeva
