// Runs the slowshot executable the way a player or the build machine would.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

#include "ExecutableSupport.h"
#include "engine/render/Image.h"
#include "foundation/Version.h"
#include "support/TempDirectory.h"

using namespace engine;
using namespace slowshot::testing;

namespace {

std::filesystem::path TempFile(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("slowshot-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir / name);
    return dir / name;
}

int RunCommand(const std::string& command) {
    // The game now keeps a profile (settings, analytics): runs under test keep theirs here.
    auto profile = std::filesystem::temp_directory_path() / ("slowshot-test-" + std::to_string(::getpid())) / "profile";
    ::setenv("SLOWSHOT_DATA_DIR", profile.c_str(), 1);
    int rc = std::system(command.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

/// Runs a command as RunCommand does; its exit status and what it printed.
int RunAndKeep(const std::string& command, std::string& out) {
    auto profile = std::filesystem::temp_directory_path() / ("slowshot-test-" + std::to_string(::getpid())) / "profile";
    ::setenv("SLOWSHOT_DATA_DIR", profile.c_str(), 1);
    return RunAndRead(command, out);
}

// Enough distinct colours over the frame that something was drawn (not one flat clear colour).
void ExpectNotBlank(const std::filesystem::path& file, glm::ivec2 size) {
    std::string error;
    auto image = Image::Load(file, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, size.x);
    EXPECT_EQ(image->height, size.y);
    std::vector<uint32_t> seen;
    for (int y = 0; y < image->height; y += 7)
        for (int x = 0; x < image->width; x += 7) {
            Rgba8 c = image->At(x, y);
            uint32_t key = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
            if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
        }
    EXPECT_GT(seen.size(), 20u) << file << " looks blank";
}

} // namespace

TEST(Executable, ScreenshotOptionWritesAPngWithoutADisplay) {
    auto file = TempFile("shot.png");
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy '" + Executable().string() +
                      "' --screenshot '" + file.string() + "' --seconds 0.5 --size 270x480 2>/dev/null";
    ASSERT_EQ(RunCommand(cmd), 0) << cmd;
    ExpectNotBlank(file, {270, 480});
}

TEST(Executable, HeadlessRunFinishes) {
    std::string cmd = "env -u DISPLAY SDL_AUDIODRIVER=dummy '" + Executable().string() + "' --headless --frames 120 --seed 7 2>/dev/null";
    EXPECT_EQ(RunCommand(cmd), 0) << cmd;
}

TEST(Executable, BadOptionsAreRefused) {
    for (const char* args : {"--frames many", "--size 12", "--bogus", "--screenshot"}) {
        std::string cmd = "'" + Executable().string() + "' " + args + " 2>/dev/null";
        EXPECT_EQ(RunCommand(cmd), 2) << args;
    }
}

TEST(Executable, WindowUnderXvfbShowsTheTestScene) {
    if (RunCommand("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    auto file = TempFile("window.png");
    // SDL's X11 start-up leaks a little inside libdbus; that is not ours to fix, so leak checks are off here.
    std::string cmd = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1024x1024x24' '" +
                      Executable().string() + "' --window-screenshot '" + file.string() + "' --frames 20 2>/dev/null";
    ASSERT_EQ(RunCommand(cmd), 0) << cmd;
    ExpectNotBlank(file, {540, 960});
}

TEST(Executable, VersionIsTheProjectsAndNothingRuns) {
    std::string out;
    ASSERT_EQ(RunAndKeep("'" + Executable().string() + "' --version 2>&1", out), 0);
    EXPECT_EQ(out, "slowshot " + std::string(slowshot::kVersion) + "\n");
    EXPECT_EQ(std::string(slowshot::kVersion),
              std::to_string(slowshot::kVersionMajor) + "." + std::to_string(slowshot::kVersionMinor) + "." +
                  std::to_string(slowshot::kVersionPatch));
}

// The build tree finds resources/ the way an install finds share/slowshot/: beside the executable.
// A folder asked for that holds no data is refused, naming it, rather than passed over.
TEST(Executable, TheDataFolderAskedForIsTheOneUsed) {
    TempDirectory empty("slowshot-no-data");
    const std::string exe = "'" + Executable().string() + "'";
    struct Case {
        std::string how;
        int exit;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"env -u SLOWSHOT_RESOURCES " + exe + " --headless --frames 5", 0, {}},
        {"env -u SLOWSHOT_RESOURCES " + exe + " --headless --frames 5 --resources '" + empty.path().string() + "'", 1,
         {"slowshot: no game data", empty.path().string() + "\" (--resources)"}},
        {"env SLOWSHOT_RESOURCES='" + empty.path().string() + "' " + exe + " --headless --frames 5", 1,
         {"slowshot: no game data", empty.path().string() + "\" (SLOWSHOT_RESOURCES)"}},
        {"env SLOWSHOT_RESOURCES='" + empty.path().string() + "' " + exe + " --headless --frames 5 --resources '" +
             (Executable().parent_path().parent_path() / "share/slowshot").string() + "'",
         0, {}},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(RunAndKeep(c.how + " 2>&1 >/dev/null", err), c.exit) << c.how << "\n" << err;
        for (const std::string& s : c.said) EXPECT_NE(err.find(s), std::string::npos) << s << " in:\n" << err;
    }
}

TEST(Executable, HelpListsEveryModeAndABadValueExitsWithTwo) {
    std::string help;
    ASSERT_EQ(RunAndKeep("'" + Executable().string() + "' --help 2>/dev/null", help), 0);
    for (const char* option : {"--headless", "--screenshot FILE", "--window-screenshot FILE", "--level N", "--at S",
                               "--autoplay", "--levels A-B", "--preview-path TEMPLATE", "--preview-skeleton NAME",
                               "--profile DIR", "--resources DIR", "--version"})
        EXPECT_NE(help.find(std::string("\n  ") + option), std::string::npos) << option << "\n" << help;

    // The message goes to stderr and names the range; nothing is run.
    for (const char* args : {"--level 3abc", "--headless --level 99999999999", "--level 2 --screenshot x.png --at nan"}) {
        std::string err;
        std::string cmd = "'" + Executable().string() + "' " + args + " 2>&1 >/dev/null";
        EXPECT_EQ(RunAndKeep(cmd, err), 2) << args;
        EXPECT_EQ(err.rfind("slowshot: ", 0), 0u) << err;
        EXPECT_TRUE(err.find("from 1 to 100") != std::string::npos || err.find("from 0 to 3600") != std::string::npos)
            << args << ": " << err;
    }
}

TEST(Executable, GameRunsKeepTheirProfileWhereTold) {
    auto profile = TempFile("own-profile");
    std::filesystem::remove_all(profile);
    std::string cmd = "env -u DISPLAY SDL_AUDIODRIVER=dummy '" + Executable().string() + "' --headless --frames 30 --profile '" +
                      profile.string() + "' 2>/dev/null";
    ASSERT_EQ(RunCommand(cmd), 0) << cmd;
    EXPECT_TRUE(std::filesystem::exists(profile / "profile.db")) << profile;

    // The window too (it refused --profile before it shared the command line).
    if (RunCommand("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    auto windowProfile = TempFile("window-profile");
    std::filesystem::remove_all(windowProfile);
    auto file = TempFile("window-profile.png");
    cmd = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1024x1024x24' '" +
          Executable().string() + "' --window-screenshot '" + file.string() + "' --frames 5 --profile '" +
          windowProfile.string() + "' 2>/dev/null";
    ASSERT_EQ(RunCommand(cmd), 0) << cmd;
    EXPECT_TRUE(std::filesystem::exists(windowProfile / "profile.db")) << windowProfile;
}

TEST(Executable, PathPreviewDrawsAShippedSegment) {
    // A shipped segment names the game's own components (CheckPointMap, enemies), not only actions.
    auto file = TempFile("path.png");
    std::string cmd = "env -u DISPLAY SDL_AUDIODRIVER=dummy '" + Executable().string() +
                      "' --preview-path 'Checkpoint/Map 10/Check Point 2' --out '" + file.string() + "' 2>/dev/null";
    ASSERT_EQ(RunCommand(cmd), 0) << cmd;
    ExpectNotBlank(file, {1600, 900});
}

namespace {

std::string ShellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string AutoplayEnv() { return "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "; }

/// The folders of autoplay runs under `dir`.
std::vector<std::filesystem::path> RunFolders(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("slowshot-autoplay-", 0) == 0) found.push_back(e.path());
    return found;
}

} // namespace

TEST(Executable, AReportThatCannotBeWrittenExitsNonZeroNamingTheFile) {
    auto dir = TempFile("report-dir");
    std::filesystem::create_directories(dir);
    // A full device fails only when the buffered report is flushed; a missing folder at the open.
    for (std::string report : {std::string("/dev/full"), (dir / "missing" / "r.json").string()}) {
        SCOPED_TRACE(report);
        std::string err;
        // What the run said on stderr, then its exit status.
        std::string cmd = "(" + AutoplayEnv() + "'" + Executable().string() +
                          "' --headless --autoplay --levels 1-1 --report '" + report +
                          "' 2>&1 >/dev/null | grep '^slowshot: '; echo \"exit=${PIPESTATUS[0]}\")";
        RunAndKeep("bash -c " + ShellQuoted(cmd), err);
        EXPECT_NE(err.find("cannot "), std::string::npos) << err;
        EXPECT_NE(err.find("\"" + report + "\""), std::string::npos) << "the message names the file: " << err;
        EXPECT_NE(err.find("exit=1"), std::string::npos) << "a report that did not reach its file fails the run: " << err;
    }
}

TEST(Executable, AKilledAutoplayRunsProfileFolderIsRemovedByTheNextRun) {
    TempDirectory tmp{"slowshot-tmpdir"};
    const std::string tmpdir = "TMPDIR=" + tmp.path().string();
    // Folders that are not a run's: an older build's name, another program's, a file.
    for (const char* name : {"slowshot-autoplay-Ab12Cd", "slowshot-test-keep"})
        std::filesystem::create_directories(tmp.path() / name);
    tmp.Write("slowshot-autoplay-1-abcdef", "a file, not a folder");

    // A run killed while it plays leaves its folder behind.
    const pid_t child = Spawn({"--headless", "--autoplay", "--levels", "1-5"},
                              {tmpdir, "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, tmp.path() / "first.log");
    ASSERT_GT(child, 0);
    std::filesystem::path left;
    for (int i = 0; i < 600 && left.empty(); ++i) {
        for (const auto& f : RunFolders(tmp.path()))
            if (std::filesystem::is_directory(f) && std::filesystem::exists(f / "profile.db")) left = f;
        if (left.empty()) ::usleep(50'000);
    }
    ASSERT_FALSE(left.empty()) << "the run never made its profile folder";
    ::usleep(300'000);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    EXPECT_EQ(Wait(child), 128 + SIGKILL);
    ASSERT_TRUE(std::filesystem::exists(left));

    // The next run removes it, says so, and removes its own at its end; nothing else is touched.
    std::string err;
    std::string cmd = "env " + tmpdir + " " + AutoplayEnv() + "'" + Executable().string() +
                      "' --headless --autoplay --levels 1-1 2>&1 >/dev/null | grep '^slowshot: '";
    RunAndKeep(cmd, err);
    EXPECT_FALSE(std::filesystem::exists(left)) << left;
    EXPECT_NE(err.find("removed \"" + left.string() + "\""), std::string::npos) << err;
    for (const char* name : {"slowshot-autoplay-Ab12Cd", "slowshot-test-keep", "slowshot-autoplay-1-abcdef"})
        EXPECT_TRUE(std::filesystem::exists(tmp.path() / name)) << name;
    EXPECT_EQ(RunFolders(tmp.path()).size(), 2u) << "the run's own folder stayed";
}
