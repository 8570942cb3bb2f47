// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/editor_arguments.h"

#include "model/translate.h"

#include <string_view>

namespace lumeva {

namespace {

// Decides from the command line and the environment how the editor starts, using only values
// passed in, so no toolkit object is needed. The parser walks the arguments once and stops at the
// first one that settles the action; the display check compares the platform name with the display
// variables. An unset variable and an empty one count alike.
bool _set(const char* value)
{
    return value && *value;
}

}  // namespace

EditorArguments parse_editor_arguments(const std::vector<std::string>& arguments)
{
    EditorArguments result;
    bool options_end = false;
    for (const std::string& a : arguments) {
        if (!options_end && a == "--") {
            options_end = true;
        } else if (!options_end && (a == "-h" || a == "--help")) {
            // Returns at once, dropping a layout read before: "a.lumeva --help" gives Help, but "a
            // b --help" is already Misuse at "b".
            return EditorArguments{EditorArguments::Action::Help, {}, {}};
        } else if (!options_end && a == "--version") {
            return EditorArguments{EditorArguments::Action::Version, {}, {}};
        } else if (!options_end && a.size() > 1 && a[0] == '-') {
            // A single "-" is too short for this branch and is taken as a layout name.
            return EditorArguments{EditorArguments::Action::Misuse, {},
                                   fill_text(tr_text("main", "Unbekannte Option „%1“."), {a})};
        } else if (!result.layout.empty()) {
            return EditorArguments{EditorArguments::Action::Misuse, {},
                                   tr_text("main", "Der Editor öffnet höchstens ein Layout.")};
        } else {
            result.layout = a;
        }
    }
    return result;
}

std::string editor_usage()
{
    return tr_text("main",
                   "Aufruf: lumeva [LAYOUT.lumeva]\n"
                   "Öffnet den Editor, mit LAYOUT.lumeva geladen, wenn angegeben.\n"
                   "  -h, --help  diese Hilfe ausgeben\n"
                   "  --version   die Version und die Lizenz ausgeben\n");
}

bool editor_display_missing(const char* qpa_platform, const char* display, const char* wayland_display)
{
    // A chosen platform decides alone: with "xcb", a set wayland_display does not help. Comparing
    // only the start also covers names such as "wayland-egl".
    if (_set(qpa_platform)) {
        const std::string_view platform(qpa_platform);
        if (platform.substr(0, 3) == "xcb") return !_set(display);
        if (platform.substr(0, 7) == "wayland") return !_set(wayland_display);
        return false;  // offscreen, vnc, eglfs, …: the toolkit reports for itself
    }
    // With no platform chosen, either display is enough.
    return !_set(display) && !_set(wayland_display);
}

}  // namespace lumeva
