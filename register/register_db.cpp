// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_db.h"

namespace lumeva {

// Repeats work in a fresh transaction while it ends in DbConflict, rethrowing the fifth; leaving
// the try block has already rolled back, and work must bear being run again from the start.
void in_transaction(RegisterDb& db, const std::function<void()>& work)
{
    constexpr int ATTEMPTS = 5;
    for (int attempt = 1;; ++attempt) {
        try {
            DbTransaction t(db);
            work();
            t.commit();
            return;
        } catch (const DbConflict&) {
            if (attempt == ATTEMPTS) throw;
        }
    }
}

void replace_all(std::string& text, const std::string& word, const std::string& by)
{
    // The search goes on behind the inserted text, so a replacement that contains the word is not
    // replaced again.
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + by.size()))
        text.replace(at, word.size(), by);
}

}  // namespace lumeva
