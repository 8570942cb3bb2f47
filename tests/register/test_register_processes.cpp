// SPDX-License-Identifier: GPL-3.0-or-later
// The SQLite register between processes: a writer killed at any moment leaves a
// consistent file, and two writers at once lose nothing.
#include "register/register_db.h"
#include "register/tag_register.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace lumeva {
namespace {

namespace fs = std::filesystem;

pid_t _start_writer(const std::string& place, const std::string& station, long count)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const std::string n = std::to_string(count);
        ::execl(LUMEVA_REGISTER_WRITER_EXE, LUMEVA_REGISTER_WRITER_EXE, place.c_str(), station.c_str(), n.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

int _wait(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Every tag is bound to the row of its last write, and the file is sound.
void _expect_consistent(const std::string& place)
{
    auto db = open_sqlite_db(place);
    const auto check = db->query("PRAGMA integrity_check");
    ASSERT_FALSE(check.empty());
    EXPECT_EQ(check.front().at(0), "ok");
    TagRegister reg(open_sqlite_db(place));
    std::map<std::string, std::string> last;
    for (const auto& w : reg.history()) last[*w.uid] = w.row_key;
    const auto tags = reg.tags();
    EXPECT_EQ(tags.size(), last.size());
    for (const auto& t : tags) EXPECT_EQ(t.row_key, last[*t.uid]) << *t.uid;
}

class RegisterProcesses : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "lumeva-register-proc-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir_ = pattern;
        place_ = (dir_ / "register.sqlite").string();
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
    std::string place_;
};

TEST_F(RegisterProcesses, AWriterKilledAtAnyMomentLeavesTheFileConsistent)
{
    // Kills at different moments of the writing, each followed by a check.
    for (int delay_ms : {5, 40, 120, 260}) {
        const pid_t pid = _start_writer(place_, "kill" + std::to_string(delay_ms), 1000000);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        ::kill(pid, SIGKILL);
        EXPECT_EQ(_wait(pid), -SIGKILL);
        _expect_consistent(place_);
    }
    TagRegister reg(open_sqlite_db(place_));
    EXPECT_GT(reg.history().size(), 0u);
}

TEST_F(RegisterProcesses, TwoWritersAtOnceLoseNothing)
{
    TagRegister made(open_sqlite_db(place_));  // the schema is there before both start
    const pid_t a = _start_writer(place_, "a", 300);
    const pid_t b = _start_writer(place_, "b", 300);
    EXPECT_EQ(_wait(a), 0);
    EXPECT_EQ(_wait(b), 0);
    _expect_consistent(place_);
    EXPECT_EQ(made.history().size(), 600u);
    EXPECT_EQ(made.tags().size(), 10u);
}

}  // namespace
}  // namespace lumeva
