// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/text_wrap.h"

#include "model/unicode_text.h"
#include "render/combining_runs.h"

#include <algorithm>

namespace lumeva {

namespace {

// A word and the blanks before it.
struct _Piece {
    std::string blanks;
    std::string word;
};

std::vector<_Piece> _pieces(std::string_view line)
{
    std::vector<_Piece> pieces;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t word_at = std::min(line.size(), line.find_first_not_of(' ', pos));
        const std::size_t end = std::min(line.size(), line.find(' ', word_at));
        pieces.push_back({std::string(line.substr(pos, word_at - pos)), std::string(line.substr(word_at, end - word_at))});
        pos = end;
    }
    return pieces;
}

// The byte offsets after each character of word where it may be broken: not
// before a combining mark, which belongs to the character before it.
std::vector<std::size_t> _break_points(std::string_view word)
{
    std::vector<std::size_t> points;
    std::size_t pos = 0;
    while (pos < word.size()) {
        next_code_point(word, pos);
        std::size_t after = pos;
        const char32_t next = pos < word.size() ? next_code_point(word, after) : 0;
        if (pos == word.size() || !extends_combining_run(next)) points.push_back(pos);
    }
    return points;
}

// The longest start of word that fits the limit (at least one character).
std::size_t _fitting_start(std::string_view word, const LineWidth& width, std::int64_t limit)
{
    const std::vector<std::size_t> points = _break_points(word);
    std::size_t lo = 0, hi = points.size();  // points[lo - 1] fits (lo = 0: none known), points[hi] does not
    while (hi - lo > 0) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (width(word.substr(0, points[mid - 1])) <= limit) lo = mid;
        else hi = mid - 1;
    }
    return points[std::max<std::size_t>(lo, 1) - 1];
}

}  // namespace

std::vector<std::string> wrap_line(std::string_view line, const LineWidth& width, std::int64_t limit, bool break_words)
{
    const std::vector<_Piece> pieces = _pieces(line);
    if (pieces.empty()) return {std::string(line)};
    std::vector<std::string> out;
    // The line being filled starts with head, followed by the pieces from next on.
    std::string head = pieces[0].blanks + pieces[0].word;
    std::size_t next = 1;
    while (true) {
        if (break_words && width(head) > limit) {
            const std::size_t cut = _fitting_start(head, width, limit);
            if (cut < head.size()) {
                out.push_back(head.substr(0, cut));
                head.erase(0, cut);
                continue;
            }
        }
        // As many of the following pieces as fit: doubling, then halving.
        const std::size_t left = pieces.size() - next;
        const auto joined = [&](std::size_t k) {
            std::string s = head;
            for (std::size_t j = next; j < next + k; ++j) s += pieces[j].blanks + pieces[j].word;
            return s;
        };
        std::size_t lo = 0, probe = 1;
        while (probe <= left && width(joined(probe)) <= limit) {
            lo = probe;
            probe *= 2;
        }
        std::size_t hi = std::min(probe, left + 1);
        while (hi - lo > 1) {
            const std::size_t mid = (lo + hi) / 2;
            if (width(joined(mid)) <= limit) lo = mid;
            else hi = mid;
        }
        out.push_back(joined(lo));
        next += lo;
        if (next >= pieces.size()) break;
        // The next line starts with the next word; the blanks before it go.
        head = pieces[next++].word;
        if (head.empty()) break;  // only blanks were left at the end
    }
    return out;
}

}  // namespace lumeva
