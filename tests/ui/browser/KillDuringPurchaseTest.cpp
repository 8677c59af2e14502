// A kill -9 at any moment while the player takes free coins and buys random coin outfits
// leaves a profile that adds up: each outfit owned was paid for and each payment bought one,
// each free payment has its stamp and each stamp was paid.
//
// A child process plays on one profile: it takes the free coins (its clock moved 25 hours on
// each time), opens the browser on the coin page and presses the random coin outfit, lets the
// 3 s roulette run, and again, until every coin outfit is owned. The parent kills it at a
// random moment of its third round, then opens the profile as the next start would: its coins must equal the
// starting coins, less 2000 per coin outfit owned, plus 100 per free payment stamped. The next
// child goes on from there; a profile whose coin outfits are all owned starts again afresh.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "BrowserFixture.h"
#include "engine/storage/StoreTestSupport.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/ProfileKeys.h"
#include "ui/panels/ButtonFreeCoin.h"

using namespace slowshot;

namespace {

constexpr int kStartCoins = 30000;
constexpr int kPrice = 2000;
constexpr int kFreeCoins = 100;
constexpr double kHoursBetweenClaims = 25.0;
const engine::DateTime kFirstClaim = engine::DateTime::FromCivil(2026, 5, 1, 8, 0, 0);
constexpr int64_t kStampTicks = (int64_t(1) << 62) - 1;

int64_t ClaimTicks() { return int64_t(kHoursBetweenClaims * 3600.0) * engine::DateTime::kTicksPerSecond; }

[[noreturn]] void PlayUntilKilled(const std::filesystem::path& profile, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlive a crashed test
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    shelltest::Shell shell(profile);
    PlatformServices::Instance()->ApplyArguments(std::vector<std::string_view>{"--ads-latency=0", "--headless"});
    UIManager& ui = *shell.manager;
    engine::SettingsStore& store = shell.engine.settings();
    ui.SetActiveMainMenuPanel(true);
    shell.Frame(3);
    auto& panel = *ui.gunsAndOutfitsPanel->GetComponent<GunsAndOutfitsPanel>();
    for (;;) {
        // The clock of the next claim: 25 hours after the last one stamped.
        engine::DateTime at = kFirstClaim;
        const std::string stamp = store.GetString(ButtonFreeCoin::LAST_TIME_CLAIM_COIN_FREE, "");
        if (!stamp.empty()) at = engine::DateTime((std::stoll(stamp) & kStampTicks) + ClaimTicks(), engine::DateTimeKind::Utc);
        shell.engine.clock().SetFixed(at, 0);
        ButtonFreeCoin& free = *ui.GetMainMenu()->buttonFreeCoin;
        free.CheckNotiFormMainMenuPanel();
        if (free.freeDaily) free.button->Click();
        shell.Frame(2);

        ui.SetActiveGunsAndOutfitsPanel(true);
        shell.Frame(40);
        panel.SwitchTab(false);
        shell.Frame(70);
        panel.tabOutfits->ViewOtherTab(TypeOfOutfits::CoinSkin);
        shell.Frame(1);
        ButtonRandomCoinOutfit* tile = nullptr;
        engine::Transform* grid = panel.tabOutfits->parrentListOutfits.Get();
        for (size_t i = 0; i < grid->childCount() && !tile; ++i)
            tile = grid->GetChild(i)->gameObject()->GetComponent<ButtonRandomCoinOutfit>();
        if (!tile || !tile->button->interactable) _exit(0); // every coin outfit owned
        const char pressed = 'B';
        if (write(reportFd, &pressed, 1) != 1) _exit(5);
        tile->button->Click();
        shell.Frame(200); // the roulette, and a little after
        panel.buttonX->Click();
        shell.Frame(2);
    }
}

struct Profile {
    int coins = 0;
    int coinOutfits = 0;
    int claims = 0;
};

Profile Read(const std::filesystem::path& file, const std::vector<int>& coinIds) {
    auto store = engine::SettingsStore::Open(file);
    Profile p;
    p.coins = store->GetInt(ProfileKeys::MoneyInGame, 0);
    const std::string unlocked = store->GetString(ProfileKeys::KEY_LIST_ID_OUTFITS_UNLOCK, ",0,");
    for (int id : coinIds) p.coinOutfits += unlocked.find("," + std::to_string(id) + ",") != std::string::npos;
    const std::string stamp = store->GetString(ButtonFreeCoin::LAST_TIME_CLAIM_COIN_FREE, "");
    if (!stamp.empty()) {
        const int64_t since = (std::stoll(stamp) & kStampTicks) - kFirstClaim.Ticks();
        EXPECT_EQ(since % ClaimTicks(), 0) << "a stamp the child never wrote";
        p.claims = int(since / ClaimTicks()) + 1;
    }
    return p;
}

void FreshProfile(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto store = engine::SettingsStore::Open(dir / "profile.db");
    store->SetInt(ProfileKeys::MoneyInGame, kStartCoins);
    ASSERT_TRUE(store->Save());
}

TEST(KillDuringPurchase, TheProfileAddsUpAfterAKillNineAtAnyMoment) {
    std::vector<int> coinIds;
    {
        TempDirectory scratch;
        shelltest::Shell shell(scratch.path());
        coinIds = browsertest::OutfitsOfKind(*GameManager::Instance(), TypeOfOutfits::CoinSkin);
    }
    ASSERT_FALSE(coinIds.empty());
    TempDirectory dir;
    const std::filesystem::path profile = dir.path() / "profile";
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    bool fresh = true;
    int killedBuying = 0, profilesFilled = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (fresh) FreshProfile(profile);
        fresh = false;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlayUntilKilled(profile, fds[1]);
        }
        close(fds[1]);
        // Two presses measure how long the child takes for one round of its loop (the build and
        // the machine's load decide); the kill then lands anywhere in the next round.
        auto pressed = [&] {
            char report = 0;
            return read(fds[0], &report, 1) == 1; // false once the child has ended
        };
        bool buying = pressed();
        const auto first = std::chrono::steady_clock::now();
        buying = buying && pressed();
        if (buying) {
            const auto round = std::chrono::steady_clock::now() - first;
            std::uniform_real_distribution<double> share(0.0, 1.0);
            std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(round * share(rng)));
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(fds[0]);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the child failed";
            fresh = true; // every coin outfit owned
            ++profilesFilled;
        } else {
            killedBuying += buying;
        }
        ASSERT_EQ(IntegrityCheck(profile / "profile.db"), "ok");
        const Profile p = Read(profile / "profile.db", coinIds);
        EXPECT_EQ(p.coins, kStartCoins - kPrice * p.coinOutfits + kFreeCoins * p.claims)
            << p.coinOutfits << " coin outfits owned, " << p.claims << " free payments stamped";
    }
    EXPECT_GT(killedBuying, 12) << "most rounds must be killed while buying";
    RecordProperty("profilesFilled", profilesFilled);
}

} // namespace
