// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace lumeva {

// The one failure type of the system. Its message is German and is shown to the
// user as it stands (in the "Fehler" box of the editor, on stderr of the CLI).
class LumevaError : public std::runtime_error {
public:
    explicit LumevaError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace lumeva
