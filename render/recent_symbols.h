// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lumeva {

// The most recently made symbols (or any immutable values) by a text key, at most
// `kept` of them; the oldest made is forgotten first. A drag draws the same codes
// on every motion, and the preview, the verdict line and a send each draw them
// again. May be used from several threads at once: one lock guards the map, and
// the value is made outside it, so a slow symbol holds up no other.
template <class Value>
class RecentSymbols {
public:
    explicit RecentSymbols(std::size_t kept) : kept_(kept) {}

    // The value kept for key, else make() (which may throw: nothing is kept then).
    template <class Make>
    std::shared_ptr<const Value> get(const std::string& key, Make&& make)
    {
        {
            const std::lock_guard lock(mutex_);
            if (const auto it = values_.find(key); it != values_.end()) return it->second;
        }
        std::shared_ptr<const Value> value = make();
        const std::lock_guard lock(mutex_);
        // Another thread may have made the same one meanwhile.
        if (const auto it = values_.find(key); it != values_.end()) return it->second;
        if (values_.size() >= kept_) {
            values_.erase(oldest_first_.front());
            oldest_first_.pop_front();
        }
        values_.emplace(key, value);
        oldest_first_.push_back(key);
        return value;
    }

private:
    const std::size_t kept_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const Value>> values_;
    std::deque<std::string> oldest_first_;
};

}  // namespace lumeva
