// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/builtin_font.h"

// The font file is assembled straight into read-only data; the build passes its
// path in LUMEVA_BUILTIN_FONT_FILE.
__asm__(".pushsection .rodata.lumeva_builtin_font, \"a\", @progbits\n"
        ".balign 16\n"
        ".globl lumeva_builtin_font_begin\n"
        "lumeva_builtin_font_begin:\n"
        ".incbin \"" LUMEVA_BUILTIN_FONT_FILE "\"\n"
        ".globl lumeva_builtin_font_end\n"
        "lumeva_builtin_font_end:\n"
        ".popsection\n");

extern "C" const std::uint8_t lumeva_builtin_font_begin[];
extern "C" const std::uint8_t lumeva_builtin_font_end[];

namespace lumeva {

std::span<const std::uint8_t> builtin_font_data()
{
    return {lumeva_builtin_font_begin, static_cast<std::size_t>(lumeva_builtin_font_end - lumeva_builtin_font_begin)};
}

}  // namespace lumeva
