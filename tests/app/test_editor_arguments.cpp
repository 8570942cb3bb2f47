// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's command line, read before the toolkit starts.
#include "app/editor_arguments.h"

#include <gtest/gtest.h>

namespace lumeva::test {
namespace {

using Action = EditorArguments::Action;

// An empty list opens the editor with an empty layout name. Help, Version and Misuse leave the
// layout empty even when a file was named: "a.lumeva" with "--version" gives Version and "".
TEST(EditorArguments, OptionsAFileAndMisuse)
{
    const struct {
        std::vector<std::string> arguments;
        Action action;
        std::string layout;
        std::string problem;
    } cases[] = {
        {{}, Action::Open, "", ""},
        {{"preise.lumeva"}, Action::Open, "preise.lumeva", ""},
        {{"-h"}, Action::Help, "", ""},
        {{"--help"}, Action::Help, "", ""},
        {{"a.lumeva", "--version"}, Action::Version, "", ""},
        {{"-x"}, Action::Misuse, "", "Unbekannte Option „-x“."},
        {{"--hlep", "a.lumeva"}, Action::Misuse, "", "Unbekannte Option „--hlep“."},
        {{"a.lumeva", "b.lumeva"}, Action::Misuse, "", "Der Editor öffnet höchstens ein Layout."},
        // "--" ends the options: a file may begin with "-"; "-" alone is a name.
        {{"--", "-preise.lumeva"}, Action::Open, "-preise.lumeva", ""},
        {{"--", "--help"}, Action::Open, "--help", ""},
        {{"-"}, Action::Open, "-", ""},
    };
    for (const auto& c : cases) {
        const EditorArguments got = parse_editor_arguments(c.arguments);
        // The argument list is printed because the rows have no name; EXPECT lets the remaining
        // rows run after a failure.
        EXPECT_EQ(got.action, c.action) << testing::PrintToString(c.arguments);
        EXPECT_EQ(got.layout, c.layout) << testing::PrintToString(c.arguments);
        EXPECT_EQ(got.problem, c.problem) << testing::PrintToString(c.arguments);
    }
}

// The platform decides which variable counts. Unset or empty, either display is enough; "xcb"
// needs the second column and "wayland" or "wayland-egl" the third, so "xcb" with only "wayland-0"
// is missing. "offscreen" needs neither.
TEST(EditorArguments, ADisplayIsMissingOnlyWhenNoneCanBeReached)
{
    // Plain pointers keep an unset variable (null) apart from an empty one; both rows expect the
    // same result.
    const struct {
        const char* platform;
        const char* display;
        const char* wayland;
        bool missing;
    } cases[] = {
        {nullptr, nullptr, nullptr, true},
        {"", "", "", true},
        {nullptr, ":0", nullptr, false},
        {nullptr, nullptr, "wayland-0", false},
        {"xcb", nullptr, "wayland-0", true},
        {"xcb", ":1", nullptr, false},
        {"wayland", ":0", nullptr, true},
        {"wayland-egl", nullptr, "wayland-0", false},
        {"offscreen", nullptr, nullptr, false},
    };
    // Null is replaced before printing, since streaming a null char pointer is undefined.
    for (const auto& c : cases)
        EXPECT_EQ(editor_display_missing(c.platform, c.display, c.wayland), c.missing)
            << (c.platform ? c.platform : "(unset)") << " " << (c.display ? c.display : "(unset)");
}

}  // namespace
}  // namespace lumeva::test
