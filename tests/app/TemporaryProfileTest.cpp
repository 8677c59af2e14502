// The profile folder of an autoplay run given none, and which leftovers a new run removes:
// only folders named like a run's, of this user, older than the new run, that no live run holds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/TemporaryProfile.h"
#include "support/TempDirectory.h"

using namespace slowshot;
namespace fs = std::filesystem;

namespace {

TEST(TemporaryProfile, OnlyFoldersOfKilledRunsAreLeftovers) {
    TempDirectory tmp{"slowshot-tmpdir"};
    struct Case { const char* name; enum { Folder, File, Link } kind; bool removed; };
    const Case cases[] = {
        {"slowshot-autoplay-4242-a1B2c3", Case::Folder, true},   // a killed run's
        {"slowshot-autoplay-7-zzzzzz", Case::Folder, true},
        {"slowshot-autoplay-a1B2c3", Case::Folder, false},       // an older build's: its run holds no lock
        {"slowshot-autoplay-4242-a1B2c", Case::Folder, false},   // not mkdtemp's six characters
        {"slowshot-autoplay--a1B2c3", Case::Folder, false},      // no pid
        {"slowshot-test-a1B2c3", Case::Folder, false},           // another program's
        {"slowshot-autoplay-99-qwerty", Case::File, false},
        {"slowshot-autoplay-98-qwerty", Case::Link, false},      // a link: not followed, not removed
    };
    const fs::path target = tmp.path() / "link-target";
    fs::create_directories(target);
    for (const Case& c : cases) {
        const fs::path p = tmp.path() / c.name;
        if (c.kind == Case::Folder) {
            fs::create_directories(p);
            std::ofstream(p / "profile.db") << "x";
        } else if (c.kind == Case::File) {
            std::ofstream(p) << "x";
        } else {
            fs::create_directory_symlink(target, p);
        }
    }
    // A live run's folder: locked, as a run holds its own.
    const fs::path live = tmp.path() / "slowshot-autoplay-1234-LiVe00";
    fs::create_directories(live);
    const int lock = ::open(live.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto began = fs::file_time_type::clock::now();
    // A folder made after the new run began: a run that has not locked it yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const fs::path young = tmp.path() / "slowshot-autoplay-555-young0";
    fs::create_directories(young);

    const auto removed = TemporaryProfile::RemoveLeftovers(tmp.path(), began);
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(fs::symlink_status(tmp.path() / c.name)), !c.removed) << c.name;
        EXPECT_EQ(std::count(removed.begin(), removed.end(), tmp.path() / c.name), c.removed ? 1 : 0) << c.name;
    }
    EXPECT_TRUE(fs::exists(live)) << "a live run's folder";
    EXPECT_TRUE(fs::exists(young)) << "a folder younger than the run";
    EXPECT_TRUE(fs::exists(target)) << "a link's target";
    EXPECT_EQ(removed.size(), 2u);
    ::close(lock);
    // Once its run is gone (its lock with it), the folder is a leftover too.
    EXPECT_EQ(TemporaryProfile::RemoveLeftovers(tmp.path(), fs::file_time_type::clock::now()).size(), 2u);
    EXPECT_FALSE(fs::exists(live));
}

TEST(TemporaryProfile, ARunsFolderIsItsOwnWhileItLivesAndGoesWithIt) {
    TempDirectory tmp{"slowshot-tmpdir"};
    const char* saved = std::getenv("TMPDIR");
    const std::string before = saved ? saved : "";
    ::setenv("TMPDIR", tmp.path().c_str(), 1);
    fs::path made;
    {
        std::string error;
        TemporaryProfile own(error);
        ASSERT_FALSE(own.path().empty()) << error;
        made = own.path();
        EXPECT_EQ(made.parent_path(), tmp.path());
        EXPECT_TRUE(TemporaryProfile::IsRunFolderName(made.filename().string())) << made;
        EXPECT_NE(made.filename().string().find("-" + std::to_string(::getpid()) + "-"), std::string::npos);
        // Another run starting now leaves it alone: it is held.
        EXPECT_TRUE(TemporaryProfile::RemoveLeftovers(tmp.path(), fs::file_time_type::clock::now() +
                                                                      std::chrono::hours(1)).empty());
        EXPECT_TRUE(fs::exists(made));
    }
    EXPECT_FALSE(fs::exists(made));
    if (saved) ::setenv("TMPDIR", before.c_str(), 1);
    else ::unsetenv("TMPDIR");
}

} // namespace
