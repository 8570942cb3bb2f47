// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

namespace lumeva {

// A number field of a record: a whole number keeps its exact 64-bit value, as
// read from a file or set by a command, while a real number keeps its double.
// It reads as a double wherever one is expected, so computations treat it as
// one; the writer takes the exact whole value.
class Number {
public:
    constexpr Number() = default;
    template <std::integral T>
    constexpr Number(T v)
    {
        if constexpr (std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t)) {
            whole_ = static_cast<std::int64_t>(v);
            is_whole_ = true;
        } else if (v <= static_cast<T>(std::numeric_limits<std::int64_t>::max())) {
            whole_ = static_cast<std::int64_t>(v);
            is_whole_ = true;
        } else {
            real_ = static_cast<double>(v);
        }
    }
    template <std::floating_point T>
    constexpr Number(T v) : real_(static_cast<double>(v))
    {
    }

    constexpr operator double() const { return is_whole_ ? static_cast<double>(whole_) : real_; }
    // The exact value when the number was made from a whole number.
    constexpr std::optional<std::int64_t> whole() const
    {
        return is_whole_ ? std::optional<std::int64_t>(whole_) : std::nullopt;
    }

private:
    // One of the two, as is_whole_ says: a record holds many numbers.
    union {
        double real_ = 0;
        std::int64_t whole_;
    };
    bool is_whole_ = false;
};

}  // namespace lumeva
