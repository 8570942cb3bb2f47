#include "model/translate.h"

#include <atomic>
#include <vector>

namespace lumeva {

namespace {
std::atomic<TextTranslator> _translator{nullptr};
}

void set_text_translator(TextTranslator translator)
{
    _translator.store(translator);
}

std::string tr_text(const char* context, const char* source)
{
    if (const TextTranslator translator = _translator.load()) return translator(context, source);
    return source;
}

std::string fill_text(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    const std::vector<std::string_view> values(args);
    std::string out;
    out.reserve(pattern.size() + 16 * values.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < values.size()) {
                out += values[n];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace lumeva
