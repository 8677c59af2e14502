// The executable plays through its real shell with nobody at the screen: level 1 from the
// tap-to-play prompt, later levels from the main menu's play button, each in a profile folder
// of its own.
#include <gtest/gtest.h>

#include <string>

#include "ExecutableSupport.h"
#include "support/TempDirectory.h"

using namespace slowshot::testing;

namespace {

std::string Env() { return "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "; }

} // namespace

TEST(ShellRun, HeadlessLevelsPlayThroughTheRealPanels) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        TempDirectory profile{"slowshot-shellrun"};
        std::string out;
        std::string cmd = Env() + "'" + Executable().string() + "' --headless --level " + std::to_string(level) +
                          " --profile '" + profile.path().string() + "' 2>/dev/null";
        EXPECT_EQ(RunAndRead(cmd, out), 0) << cmd << "\n" << out;
        EXPECT_NE(out.find("level " + std::to_string(level) + " completed"), std::string::npos) << out;
        EXPECT_NE(out.find("checkpoint 1 at"), std::string::npos) << out;
    }
}

TEST(ShellRun, TheCheatsFlagIsTakenAndPlainRunsRefuseUnknownFlags) {
    TempDirectory profile{"slowshot-shellrun"};
    std::string out;
    std::string env = Env() + "SLOWSHOT_DATA_DIR='" + profile.path().string() + "' ";
    std::string cmd = env + "'" + Executable().string() + "' --headless --cheats --frames 30 2>/dev/null";
    EXPECT_EQ(RunAndRead(cmd, out), 0) << cmd;
    cmd = env + "'" + Executable().string() + "' --headless --cheat 2>/dev/null";
    EXPECT_EQ(RunAndRead(cmd, out), 2) << cmd;
}
