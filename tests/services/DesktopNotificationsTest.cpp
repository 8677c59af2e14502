// The desktop's notifications on a real session bus: the test starts a bus of its own with
// dbus-run-session and a stand-in notification server on it (tests/standins/), then checks
// that a notification that falls due reaches the server with its title and body (the body's
// markup escaped), that a dismiss closes it, that a cancel keeps it from ever showing, and
// that the schedule in the profile tells the next run what the last one left.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "services/local/DesktopNotifications.h"
#include "support/TempDirectory.h"

// POSIX leaves this declaration to the program. StandInBus hands it to posix_spawnp, so the bus
// process inherits the test's environment.
extern char** environ;

using namespace slowshot;

namespace {

// Searches the directories in PATH as posix_spawnp will, so a test can skip itself before it tries
// to start a program that is not installed. An unset PATH becomes an empty string, which yields no
// directories and the answer false.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// A file that cannot be opened gives an empty string. StandInBus relies on this: an empty address
// means that the server did not start.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A file that does not exist yet gives an empty list, so the journal can be polled before the
// server has written to it.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

/// Sets an environment variable for the scope of the test, or removes it.
class EnvScope {
public:
    // The old value is copied before setenv runs, because the pointer from getenv may no longer
    // hold after a change. setenv copies the new value, so a temporary string will do for it; the
    // name is kept as a pointer and must outlive the object.
    EnvScope(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // Puts back the earlier state, so one test's bus address does not leak into the next. A
    // variable that was unset is removed again, not left empty.
    ~EnvScope() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    // An empty optional means the variable was not set, which differs from one set to an empty
    // string.
    std::optional<std::string> old_;
};

/// dbus-run-session with the stand-in server on it, for as long as the object lives.
class StandInBus {
public:
    // Starts the bus with a pipe as its standard input and waits for the server to write its
    // address file. The open write end keeps the server running. On failure the address stays
    // empty, which the test checks, since a constructor cannot use ASSERT.
    explicit StandInBus(const std::filesystem::path& dir) : journal(dir / "journal.txt"), addressFile(dir / "address") {
        int fds[2];
        // With no pipe nothing is started; both handles keep their -1, so the destructor has
        // nothing to close or wait for.
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
        // The child must not keep a copy of the write end. If it did, its input would never reach
        // end of file when the parent closes its own end, and the destructor would wait forever.
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        // argv takes pointers to writable characters, so each argument needs a named string that
        // lives until posix_spawnp returns.
        std::string runner = "dbus-run-session", dashes = "--", server = SLOWSHOT_NOTIFICATION_STANDIN;
        std::string j = journal.string(), a = addressFile.string();
        char* argv[] = {runner.data(), dashes.data(), server.data(), j.data(), a.data(), nullptr};
        // The call reports failure by its return value and may leave the pid unspecified, so -1 is
        // stored to keep the destructor from waiting for a process that was not started.
        if (posix_spawnp(&pid_, "dbus-run-session", &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The read end now belongs to the child; the parent keeps the write end alone.
        close(fds[0]);
        keepAlive_ = fds[1];
        // Polls up to 200 times at 25 ms, so at most about five seconds, and stops as soon as the
        // address file appears.
        for (int i = 0; i < 200 && !std::filesystem::exists(addressFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        if (std::filesystem::exists(addressFile)) address = ReadAll(addressFile);
    }
    // The order matters: closing the pipe is what lets the server finish, so waiting first would
    // block. The wait also collects the child, which would otherwise remain as a zombie.
    ~StandInBus() {
        if (keepAlive_ >= 0) close(keepAlive_); // the server ends, and the bus with it
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    /// The journal's lines once it holds `count` of them (or after two seconds).
    std::vector<std::string> WaitForLines(size_t count) const {
        // The file is read afresh in each round, because another process writes it. On a timeout
        // the result is shorter than asked, so callers check its size before they index it.
        for (int i = 0; i < 80 && Lines(journal).size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        return Lines(journal);
    }

    std::filesystem::path journal, addressFile;
    std::string address;

private:
    pid_t pid_ = -1;
    int keepAlive_ = -1;
};

// The title, body and due time vary between tests; the group is fixed to the one channel that
// kChannels registers.
NotificationRequest Request(const char* title, const char* body, engine::DateTime due) {
    NotificationRequest r;
    r.title = title;
    r.body = body;
    r.deliveryUtc = due;
    r.group = "DefaultChannel";
    r.smallIcon = "icon_0";
    r.largeIcon = "icon_1";
    return r;
}

const std::vector<NotificationChannelInfo> kChannels = {{"DefaultChannel", "Slowshot", "Slowshot notifications"}};

TEST(DesktopNotifications, ADueNotificationReachesTheBusAndADismissClosesIt) {
    // A machine without the program skips the test and does not fail it, as nothing about the
    // notifications has been tried.
    if (!OnPath("dbus-run-session")) GTEST_SKIP() << "dbus-run-session is not installed: no session bus to test on";
    TempDirectory dir("slowshot-notify");
    StandInBus bus(dir.path());
    ASSERT_FALSE(bus.address.empty()) << "the stand-in server did not start";
    // Set before the service is built, so that it finds the test's own bus and not the desktop's.
    // Locals are destroyed in reverse order: the variable is restored first, then the bus ends,
    // and the directory that holds its files goes last.
    EnvScope session("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str());

    engine::Clock clock;
    const engine::DateTime start = engine::DateTime::FromCivil(2026, 6, 10, 18, 0, 0);
    // The clock stands still until Advance is called, so what is due depends on the steps below
    // and not on how long the bus took to start.
    clock.SetFixed(start, 7200);
    engine::Time time;
    const auto file = dir.path() / DesktopNotifications::kScheduleFileName;
    {
        DesktopNotifications n(clock, file);
        n.Initialize(kChannels);
        ASSERT_TRUE(n.Schedule(Request("Coins are waiting", "Coins & <b>guns</b> \"today\"", start.AddSeconds(60))));
        ASSERT_TRUE(n.Schedule(Request("Cancelled", "never shown", start.AddSeconds(120))));
        n.Poll(time);
        EXPECT_TRUE(Lines(bus.journal).empty()) << "nothing is due yet";

        // 61 seconds is past the first notification at 60 and short of the second at 120, so
        // exactly one is due.
        clock.Advance(61);
        n.Poll(time);
        // The server is a separate process, so its journal may lag behind Poll.
        const auto shown = bus.WaitForLines(1);
        ASSERT_EQ(shown.size(), 1u);
        // The body arrives with its markup characters as entities, so the tags are shown as text.
        // The 1 is the id under which the notification is closed later.
        EXPECT_EQ(shown[0], "notify 1 Slowshot | Coins are waiting | Coins &amp; &lt;b&gt;guns&lt;/b&gt; &quot;today&quot;");
        EXPECT_EQ(n.pending().size(), 1u);
        ASSERT_EQ(n.shown().size(), 1u);

        // Cancelling removes what is still waiting and leaves what is on screen: the next run
        // below still finds one shown notification.
        n.CancelAllNotifications();
        // The clock now stands at 181 seconds, past the 120 at which the cancelled one was due.
        clock.Advance(120);
        n.Poll(time);
        EXPECT_EQ(Lines(bus.journal).size(), 1u) << "a cancelled notification never shows";
    }
    {
        // The next run reads what was on screen from the profile and closes it.
        DesktopNotifications next(clock, file);
        // The lists are filled by the constructor, before Initialize is called.
        EXPECT_TRUE(next.pending().empty());
        ASSERT_EQ(next.shown().size(), 1u);
        next.Initialize(kChannels);
        next.DismissAllNotifications();
        const auto lines = bus.WaitForLines(2);
        ASSERT_EQ(lines.size(), 2u);
        // The id 1 was given to the earlier service object, so it must have come through the
        // schedule file.
        EXPECT_EQ(lines[1], "close 1");
        EXPECT_TRUE(next.shown().empty());
    }
}

TEST(DesktopNotifications, TheScheduleSurvivesARestart) {
    TempDirectory dir("slowshot-notify");
    engine::Clock clock;
    const engine::DateTime start = engine::DateTime::FromCivil(2026, 6, 10, 18, 0, 0);
    clock.SetFixed(start, 0);
    const auto file = dir.path() / DesktopNotifications::kScheduleFileName;
    {
        DesktopNotifications n(clock, file);
        n.Initialize(kChannels);
        n.Schedule(Request("One", "first", start.AddSeconds(3600)));
        n.Schedule(Request("Two", "second", start.AddSeconds(7200)));
    } // written when the service ends (after the quit scheduled them)
    DesktopNotifications next(clock, file);
    // Stops the test before index 1 is used on a list that is too short.
    ASSERT_EQ(next.pending().size(), 2u);
    EXPECT_EQ(next.pending()[1].request.title, "Two");
    EXPECT_EQ(next.pending()[1].request.deliveryUtc, start.AddSeconds(7200));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

// A file that is unusable as a whole gives empty lists and a warning with its path, whereas a
// faulty entry inside a usable file is left out without that warning.
TEST(DesktopNotifications, AScheduleFileThatCannotBeReadKeepsWhatIsSound) {
    struct Case {
        const char* name;
        const char* text;
        size_t pending, shown;
        bool warned;
    };
    // In the last case "x" is no number and 7 is no object, so both go; entry 2 stays although its
    // title is a number, which leaves one pending. Of the shown entries, server ids -3 and 0 are
    // refused and 9 is kept, as a notification server hands out ids above zero.
    const std::vector<Case> cases = {
        {"not JSON", "{pending", 0, 0, true},
        {"another format", R"({"format": 2, "pending": [{"id": 1, "due": 5}]})", 0, 0, true},
        {"the format as text", R"({"format": "1"})", 0, 0, true},
        {"entries of the wrong kind are left out",
         R"({"format": 1, "pending": [{"id": "x", "due": 5}, 7, {"id": 2, "due": 638000000000000000, "title": 3}],
             "shown": [{"id": 1, "serverId": -3}, {"id": 2, "serverId": 0}, {"id": 3, "serverId": 9}]})",
         1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        const auto read = DesktopNotifications::ParseSchedule(c.text, "profile/notifications.json");
        EXPECT_EQ(read.pending.size(), c.pending);
        EXPECT_EQ(read.shown.size(), c.shown);
        // Even when nothing could be read, the next id starts at 1 or higher.
        EXPECT_GE(read.next, 1);
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "profile/notifications.json"), c.warned);
    }
}

TEST(DesktopNotifications, WithoutASessionBusItSaysSoOnceAndTheGameRunsOn) {
    TempDirectory dir("slowshot-notify");
    // The address names a socket that does not exist, so connecting fails at once.
    EnvScope session("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir.path() / "no-bus").string()).c_str());
    // Bus libraries may fall back to the socket in this directory. Without its removal the test
    // could reach the real desktop bus and show notifications there.
    EnvScope runtime("XDG_RUNTIME_DIR", nullptr);
    engine::Clock clock;
    const engine::DateTime start = engine::DateTime::FromCivil(2026, 6, 10, 18, 0, 0);
    clock.SetFixed(start, 0);
    engine::Time time;
    engine::LogCapture log;
    DesktopNotifications n(clock, dir.path() / DesktopNotifications::kScheduleFileName);
    n.Initialize(kChannels);
    n.Schedule(Request("One", "first", start.AddSeconds(10)));
    n.Schedule(Request("Two", "second", start.AddSeconds(20)));
    // The two steps reach 15 and 30 seconds, so the notifications due at 10 and 20 fall due in
    // separate polls. This gives the service two occasions to report the trouble.
    clock.Advance(15);
    n.Poll(time);
    clock.Advance(15);
    n.Poll(time);
    EXPECT_FALSE(n.connected());
    EXPECT_TRUE(n.pending().empty()) << "due ones are dropped unshown";
    // The messages are counted because a plain search would also pass if the line were repeated at
    // each poll.
    size_t said = 0;
    for (const engine::LogRecord& r : log.Records())
        if (r.message.find("notifications are unavailable") != std::string::npos) ++said;
    EXPECT_EQ(said, 1u);
}

TEST(DesktopNotifications, MarkupIsEscaped) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // The last case shows that input is not taken as already escaped: the ampersand of "&amp;" is
    // escaped again. The ampersands that the escaping itself adds must stay as they are, or "<"
    // would end up as "&amp;lt;".
    for (const Case& c : {Case{"plain", "plain"}, Case{"a & b", "a &amp; b"}, Case{"<i>x</i>", "&lt;i&gt;x&lt;/i&gt;"},
                          Case{"it's \"so\"", "it&apos;s &quot;so&quot;"}, Case{"&amp;", "&amp;amp;"}})
        EXPECT_EQ(DesktopNotifications::EscapeMarkup(c.text), c.escaped) << c.text;
}

} // namespace
