// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/errors.h"

#include <string>

namespace lumeva::test {

// The message of the LumevaError the call raises; empty when it raises none.
template <class F>
std::string refusal_of(F&& call)
{
    try {
        call();
    } catch (const LumevaError& e) {
        return e.what();
    }
    return {};
}

}  // namespace lumeva::test
