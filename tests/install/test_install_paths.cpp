// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/install_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace lumeva {
namespace {

namespace fs = std::filesystem;

// A prefix with bin/ and the files named, created empty.
class InstallTree : public ::testing::Test {
protected:
    // Checks where files are looked for at run time, using a throwaway folder as the install
    // prefix. A file beside the executable wins, then the installed place is tried, and if neither
    // exists the path beside the executable is returned. Each test gets its own folder, which is
    // removed afterwards.
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "lumeva-paths-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "bin");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Parent folders are made first, because opening a stream for writing does not create them.
    void create(const fs::path& relative)
    {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative).put('x');
    }

    fs::path root_;
};

TEST_F(InstallTree, BesideTheExecutableWinsThenTheInstalledPlaceThenBeside)
{
    struct Case {
        const char* what;
        std::vector<const char*> files;
        const char* expected;
    };
    const Case cases[] = {
        {"build tree", {"bin/font/a.ttf"}, "bin/font"},
        {"installed", {"share/lumeva/font/a.ttf"}, "share/lumeva/font"},
        {"both: the build tree", {"bin/font/a.ttf", "share/lumeva/font/a.ttf"}, "bin/font"},
        {"neither: beside, as before", {}, "bin/font"},
        {"a sibling prefix does not count", {"share/other/font/a.ttf"}, "bin/font"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the files of the previous case, which could otherwise satisfy this one.
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
        for (const char* f : c.files) create(f);
        EXPECT_EQ(beside_or_installed(root_ / "bin", "font", INSTALLED_SHARE_DIR), root_ / c.expected);
        // The base is the folder that holds font, so it is one level above the path found.
        EXPECT_EQ(asset_base_dir(root_ / "bin", "font"), (root_ / c.expected).parent_path());
    }
}

TEST_F(InstallTree, ThePluginIsFoundBelowLib)
{
    create("lib/lumeva/plugin.so");
    EXPECT_EQ(beside_or_installed(root_ / "bin", "plugin.so", INSTALLED_LIB_DIR), root_ / "lib/lumeva/plugin.so");
    // Added second, so the same lookup now shows that the copy in bin takes precedence.
    create("bin/plugin.so");
    EXPECT_EQ(beside_or_installed(root_ / "bin", "plugin.so", INSTALLED_LIB_DIR), root_ / "bin/plugin.so");
}

}  // namespace
}  // namespace lumeva
