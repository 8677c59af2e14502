// A committed save survives kill -9 at any moment, and the file is never left damaged.
//
// A child process counts coins up, saving after every step and reporting each
// completed save through a pipe. The parent kills it at random moments, then
// reopens the store: it must hold the last reported value or the one after it
// (saved, killed before it could report), never an older one, and SQLite's
// integrity check must pass. The next child continues from the stored value.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "StoreTestSupport.h"

using namespace engine;

namespace {

[[noreturn]] void CountCoinsForever(const std::filesystem::path& file, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlive a crashed test
    Log::SetStderrLevel(LogLevel::Error);
    auto store = SettingsStore::Open(file);
    if (store->IsMemoryOnly() || !store->movedAsideFile().empty()) _exit(3); // the file must stay sound
    int coins = store->GetInt("MoneyInGame");
    for (int i = 0; i < 10'000'000; ++i) {
        store->SetInt("MoneyInGame", ++coins);
        store->SetString("LAST_TIME_CLAIM_COIN_FREE", std::to_string(coins) + "0000000000"); // a second row per commit
        if (!store->Save()) _exit(4);
        if (write(reportFd, &coins, sizeof coins) != sizeof coins) _exit(5);
    }
    _exit(0);
}

TEST(SettingsStoreDurability, SavesSurviveKillNineAtRandomMoments) {
    TempDirectory dir;
    const std::filesystem::path file = dir.path() / "profile.db";
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::uniform_int_distribution<int> killAfterMicros(0, 10'000);

    int lastReported = 0; // a never-written store reads 0
    int roundsThatSaved = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            CountCoinsForever(file, fds[1]);
        }
        close(fds[1]);
        // Wait for the child's first completed save, so every round kills it while it is
        // saving however loaded the machine is; then kill it at a random moment.
        int value = 0, reports = 0;
        if (read(fds[0], &value, sizeof value) == sizeof value) {
            ASSERT_EQ(value, lastReported + 1) << "the child skipped or repeated a save";
            lastReported = value;
            ++reports;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros(rng)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited by itself with code " << WEXITSTATUS(status);

        while (read(fds[0], &value, sizeof value) == sizeof value) {
            ASSERT_EQ(value, lastReported + 1) << "the child skipped or repeated a save";
            lastReported = value;
            ++reports;
        }
        close(fds[0]);
        roundsThatSaved += reports > 0;

        ASSERT_EQ(IntegrityCheck(file), "ok");
        auto store = SettingsStore::Open(file);
        ASSERT_TRUE(store->movedAsideFile().empty());
        const int stored = store->GetInt("MoneyInGame");
        // The save after the last report may have committed before the kill; nothing older may show.
        ASSERT_GE(stored, lastReported);
        ASSERT_LE(stored, lastReported + 1);
        if (store->HasKey("LAST_TIME_CLAIM_COIN_FREE")) {
            ASSERT_EQ(store->GetString("LAST_TIME_CLAIM_COIN_FREE"), std::to_string(stored) + "0000000000")
                << "one save's rows must commit together";
        }
        lastReported = stored; // the next child continues from here
    }
    EXPECT_EQ(roundsThatSaved, 40) << "every round must be killed while saving";
}

} // namespace
