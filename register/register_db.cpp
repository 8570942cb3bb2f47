// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_db.h"

namespace lumeva {

void replace_all(std::string& text, const std::string& word, const std::string& by)
{
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + by.size()))
        text.replace(at, word.size(), by);
}

}  // namespace lumeva
