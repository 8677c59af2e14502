// The executable plays through its real shell with nobody at the screen: level 1 from the
// tap-to-play prompt, later levels from the main menu's play button, each in a profile folder
// of its own.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>

namespace {

std::filesystem::path Executable() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "src" / "slowshot";
}

struct ProfileDir {
    std::filesystem::path path;
    ProfileDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("slowshot-shellrun-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~ProfileDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

/// Runs a command; its exit status and standard output.
int RunAndRead(const std::string& command, std::string& out) {
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return -1;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), p)) out += buffer.data();
    int rc = ::pclose(p);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string Env() { return "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "; }

} // namespace

TEST(ShellRun, HeadlessLevelsPlayThroughTheRealPanels) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        ProfileDir profile;
        std::string out;
        std::string cmd = Env() + "'" + Executable().string() + "' --headless --level " + std::to_string(level) +
                          " --profile '" + profile.path.string() + "' 2>/dev/null";
        EXPECT_EQ(RunAndRead(cmd, out), 0) << cmd << "\n" << out;
        EXPECT_NE(out.find("level " + std::to_string(level) + " completed"), std::string::npos) << out;
        EXPECT_NE(out.find("checkpoint 1 at"), std::string::npos) << out;
    }
}

TEST(ShellRun, TheCheatsFlagIsTakenAndPlainRunsRefuseUnknownFlags) {
    ProfileDir profile;
    std::string out;
    std::string env = Env() + "SLOWSHOT_DATA_DIR='" + profile.path.string() + "' ";
    std::string cmd = env + "'" + Executable().string() + "' --headless --cheats --frames 30 2>/dev/null";
    EXPECT_EQ(RunAndRead(cmd, out), 0) << cmd;
    cmd = env + "'" + Executable().string() + "' --headless --cheat 2>/dev/null";
    EXPECT_EQ(RunAndRead(cmd, out), 2) << cmd;
}
