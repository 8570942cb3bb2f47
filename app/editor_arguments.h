// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace lumeva {

// What the editor's command line asks for, read before the toolkit starts.
struct EditorArguments {
    enum class Action { Open, Help, Version, Misuse };
    Action action = Action::Open;
    std::string layout;   // the file to open, empty for none
    std::string problem;  // with Misuse: what is wrong, as one German sentence
};

// The arguments after the program name: at most one layout file, -h/--help,
// --version; "--" ends the options, so a file may begin with "-".
EditorArguments parse_editor_arguments(const std::vector<std::string>& arguments);

// The usage text (German source, translated).
std::string editor_usage();

// True when no graphical display can be reached: no platform chosen through
// QT_QPA_PLATFORM (or an X11 one) and no DISPLAY, or Wayland asked for without
// WAYLAND_DISPLAY. The values are those of the three variables (null: unset).
bool editor_display_missing(const char* qpa_platform, const char* display, const char* wayland_display);

}  // namespace lumeva
