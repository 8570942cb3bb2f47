// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "register/register_session.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumeva {

// What a tag laid on during an update gets.
struct UpdateChoice {
    enum class Kind {
        write,    // the picture of row, claimed for the reader
        current,  // its picture is the one written already: nothing to write
        skip,     // nothing, for the reason in note
    };
    Kind kind = Kind::skip;
    std::size_t row = 0;                // write and current: the tag's row
    std::string note;                   // current and skip: what to tell the user
    std::vector<std::uint8_t> bitmap;   // write: the picture, when it was drawn to compare
    bool unknown = false;               // skip: the tag is bound to no row (and is not bound now)
};

struct UpdateRules {
    bool bind_new = false;  // an unknown tag takes the next row no tag is bound to
    bool force = false;     // a tag whose picture is unchanged is written all the same
    // How often a tag waiting for a row other stations hold asks again.
    std::chrono::milliseconds free_row_poll{500};
};

// Decides for the tag with this UID (none: ohne Kennung) on the reader: a tag
// bound to a row of this layout gets that row's current picture, unless the
// picture is the one written (then it is current, and the register takes the
// layout and the row as they are now), the row is gone, or another reader holds
// it; an unknown tag, with bind_new, the next free row, waiting while other
// stations hold the rest (waiting calls on_wait once and ends when keep_waiting
// says no). bitmap_of draws a row's picture. Raises what the register raises.
UpdateChoice choose_update(RegisterSession& session, const std::optional<std::string>& uid, const std::string& reader,
                           const UpdateRules& rules,
                           const std::function<std::vector<std::uint8_t>(std::size_t row)>& bitmap_of,
                           const std::function<bool()>& keep_waiting = {},
                           const std::function<void()>& on_wait = {});

}  // namespace lumeva
