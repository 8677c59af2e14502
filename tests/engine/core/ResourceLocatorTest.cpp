// Where the executable finds its data: the folder asked for, else the install layout beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/ResourceLocator.h"
#include "support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

// A moved install (prefix/bin, prefix/share/game), a copy of its data, a folder without it.
class ResourceLocatorTest : public ::testing::Test {
protected:
    // Both data folders hold the marker file that the search looks for. They are made anew for
    // each test, since the framework builds a fresh fixture every time.
    void SetUp() override {
        for (const char* data : {"prefix/share/game", "copy"}) {
            fs::create_directories(dir.path() / data / "Scenes");
            dir.Write(std::string(data) + "/Scenes/Game.json", "{}");
        }
        fs::create_directories(dir.path() / "prefix/bin");
        // A check that the path merely exists would accept this folder, so the cases that point at
        // it show that the marker must be a regular file.
        fs::create_directories(dir.path() / "empty/Scenes/Game.json"); // a folder, not the file
    }
    // An empty `given` or `fromVariable` leaves its field unset, which stands for a place nobody
    // asked for. Otherwise the name is taken relative to the test folder.
    engine::ResourceSearch Search(const std::string& given, const std::string& fromVariable,
                                  std::vector<fs::path> beside) const {
        engine::ResourceSearch s;
        s.marker = "Scenes/Game.json";
        if (!given.empty()) s.given = dir.path() / given;
        s.variable = "GAME_RESOURCES";
        if (!fromVariable.empty()) s.fromVariable = dir.path() / fromVariable;
        // No file is created at this path. It only anchors the places beside it: "../share/game"
        // seen from prefix/bin is prefix/share/game.
        s.executable = dir.path() / "prefix/bin/game";
        s.besideExecutable = std::move(beside);
        return s;
    }
    TempDirectory dir{"slowshot-locator"};
};

struct Case {
    const char* what;
    const char* given;
    const char* fromVariable;
    std::vector<fs::path> beside;
    const char* found; // relative to the test folder; empty: none
    // Each fragment includes the closing quote of the path and the source in brackets, so a folder
    // reported under the wrong source does not match.
    std::vector<const char*> named; // in the error, in this order
};

TEST_F(ResourceLocatorTest, FindsTheFolderAskedForElseTheOneBesideTheExecutable) {
    // The order of preference is --resources, then the variable, then the places beside the
    // executable in their listed order. A place that was asked for but has no data ends the search
    // with an error, even though the install would have served.
    const std::vector<Case> cases = {
        {"installed: share/ beside bin/", "", "", {"../share/game"}, "prefix/share/game", {}},
        {"the second place beside it when the first has no data", "", "", {"../share/none", "../share/game"},
         "prefix/share/game", {}},
        {"--resources wins over the install", "copy", "", {"../share/game"}, "copy", {}},
        {"the variable wins over the install", "", "copy", {"../share/game"}, "copy", {}},
        {"--resources wins over the variable", "copy", "empty", {"../share/game"}, "copy", {}},
        {"--resources without data is not passed over for the install", "empty", "", {"../share/game"}, "",
         {"empty\" (--resources)"}},
        {"the variable without data is not passed over", "", "empty", {"../share/game"}, "",
         {"empty\" (GAME_RESOURCES)"}},
        {"nothing anywhere names each place and the ways to give one", "", "", {"../share/none", "../data"}, "",
         {"prefix/share/none\" (beside the executable)", "prefix/data\" (beside the executable)",
          "--resources DIR or GAME_RESOURCES=DIR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::ResourceLocation at = engine::ResourceLocator::Find(Search(c.given, c.fromVariable, c.beside));
        // Tests the first character, so an empty `found` selects the failure branch.
        if (*c.found) {
            EXPECT_TRUE(at);
            // The expected path is made canonical because the root must come back without the ".."
            // of the places beside the executable, and with symbolic links resolved.
            EXPECT_EQ(at.root, fs::canonical(dir.path() / c.found));
            EXPECT_EQ(at.error, "");
        } else {
            EXPECT_FALSE(at);
            EXPECT_NE(at.error.find("Scenes/Game.json"), std::string::npos) << at.error;
            size_t from = 0;
            for (const char* name : c.named) {
                // Each search starts where the previous name was found, which is what enforces the
                // order. A missing name leaves `from` alone, so the names after it are still
                // checked and reported on their own.
                const size_t p = at.error.find(name, from);
                EXPECT_NE(p, std::string::npos) << "\"" << name << "\" missing or out of order in:\n" << at.error;
                if (p != std::string::npos) from = p;
            }
        }
    }
}

TEST_F(ResourceLocatorTest, TheExecutablesOwnPathIsThisProgram) {
    const fs::path self = engine::ResourceLocator::ExecutablePath();
    ASSERT_FALSE(self.empty());
    // Linux keeps a link to the running program at this path. Equivalence compares the files
    // themselves, so the two paths may be spelled differently.
    EXPECT_TRUE(fs::equivalent(self, "/proc/self/exe"));
    EXPECT_TRUE(self.is_absolute());
}

} // namespace
