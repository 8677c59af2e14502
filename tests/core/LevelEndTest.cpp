// How a level attempt ends, on the shipped scene and levels: the deaths a level counts
// before it offers the skip, what a skipped level pays, the sign the level end shows for
// the level's offer, and what the player hears on the way (the checkpoint's chime, the offer's
// music and mix). The death tests run the real panel manager (the revive panel counts the
// deaths, the win panel pays) with the real ad stack on the local ad network.
#include <optional>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "core/Checkpoint.h"
#include "core/EndMap.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/ProfileKeys.h"
#include "foundation/RxManager.h"
#include "services/AudioManager.h"
#include "services/ServiceStartup.h"
#include "services/ServiceTypes.h"
#include "ui/UiTypes.h"
#include "ui/panels/GamePlayPanel.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/RevivePanel.h"
#include "ui/panels/UIManager.h"
#include "ui/panels/WinPanel.h"
#include "ui/shop/ShopGunsPanel.h"

using namespace slowshot;

namespace {

/// The shipped game with its real shell; nobody at the screen, the test plays.
class ShellLevel : public ShippedGame {
protected:
    void SetUp() override {
        ShippedGame::SetUp();
        slowshot::RegisterServiceTypes(engine->types());
        RegisterUiTypes(engine->types(), false);
        run->shell = true;
    }
    void BeginShell(int level) {
        Begin(level, false);
        const std::string flags[] = {"--ads-latency=0"};
        slowshot::StartServices(flags, true);
    }

    UIManager& ui() const { return *UIManager::Instance(); }
    static bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
    template <class T> static bool Shown(const engine::Ref<T>& c) { return c && c->gameObject()->activeInHierarchy(); }
    RevivePanel& revive() const { return *ui().revivePanel->GetComponent<RevivePanel>(); }
    WinPanel& win() const { return *ui().winPanel->GetComponent<WinPanel>(); }
    bool PromptShown() const { return Shown(ui().GetGamePlay()->tapToPlay.Get()); }

    /// Waits for the tap-to-play prompt and taps it.
    void TapToPlay() {
        ASSERT_TRUE(RunUntil([&] { return PromptShown() && player() && !player()->isRunNextMap; })) << "no prompt";
        ui().GetGamePlay()->OnClickTapToPlay();
        ASSERT_TRUE(player()->isPlaying);
        Frames(30);
    }
    /// An enemy bullet kills the player; the revive panel opens a second later.
    void Die() {
        ASSERT_NE(player(), nullptr);
        engine::GameObject* bullet = engine->scene().CreateObject("Bullet");
        bullet->SetTag("BulletEnemy");
        player()->OnHit(bullet);
        ASSERT_TRUE(RunUntil([&] { return Shown(ui().revivePanel.Get()); })) << "no revive panel after the death";
    }
    /// Presses a shown button of a panel (a hidden one cannot be pressed).
    static void Press(const engine::Ref<engine::ui::Button>& b) {
        ASSERT_TRUE(Shown(b)) << "the button is hidden";
        b->Click();
    }
};

/// The shell with the engine's audio on SDL's dummy driver: sounds play as on a device.
class HeardShellLevel : public ShellLevel {
protected:
    HeardShellLevel() { audio = engine::AudioMode::Dummy; }
    engine::AudioSystem& sound() const { return engine->platform().audio(); }
    engine::AudioSource& levelMusic() const { return *engine->scene().FindObjectOfType<AudioManager>()->audioGamePlay; }
};

} // namespace

TEST_F(HeardShellLevel, AReachedCheckpointChimes) {
    BeginShell(1);
    run->AddShooter(/*answerPanels=*/false);
    engine::Ref<Checkpoint> reached;
    // Tied to the game manager: it ends with this test's engine.
    RxManager::AddCheckPoint.Subscribe([&](const engine::Ref<Checkpoint>& c) { reached = c; }).AddTo(gm());
    TapToPlay();
    ASSERT_NE(sound().driver(), "silent");
    Checkpoint* first = map()->parentCheckPoint->GetChild(0)->gameObject()->GetComponent<Checkpoint>();
    ASSERT_TRUE(first && first->audioSource) << "the first checkpoint has no sound to play";
    EXPECT_FALSE(first->audioSource->isPlaying());
    ASSERT_TRUE(RunUntil([&] { return bool(reached); })) << "the player never reached a checkpoint";
    EXPECT_EQ(reached.Get(), first);
    EXPECT_TRUE(first->audioSource->isPlaying()) << "the checkpoint reached is silent";
    EXPECT_TRUE(levelMusic().isPlaying()) << "the chime plays over the level's music";
}

// On a level with an offer the end's music stands in for the level's from the moment the
// player enters the end and the mixer moves to the offer's snapshot; the level's music comes
// back when the offer is left. A level without an offer keeps its music and its mix.
namespace {
struct EndCase { int level; bool offer; };
class HeardLevelEnd : public HeardShellLevel, public ::testing::WithParamInterface<EndCase> {};
} // namespace

TEST_P(HeardLevelEnd, AnOfferLevelsEndPlaysTheOfferMusicInPlaceOfTheLevelsUntilTheOfferIsLeft) {
    const EndCase c = GetParam();
    BeginShell(c.level);
    run->AddShooter(/*answerPanels=*/false);
    ASSERT_TRUE(RunUntil([&] { return Shown(ui().mainMenuPanel.Get()); }));
    Press(ui().GetMainMenu()->buttonTapToPlay);
    ASSERT_TRUE(RunUntil([&] { return Playing(); }));
    engine::AudioMixer& mixer = sound().mixer();
    ASSERT_TRUE(levelMusic().isPlaying());

    ASSERT_TRUE(RunUntil([&] { return gm()->IsMapFinished(); }, 8000)) << "the level never reached its end";
    EndMap& end = *map()->endMap;
    ASSERT_TRUE(end.audioShop) << "the end has no offer music to play";
    engine::Ref<engine::AudioSource> offerMusic = end.audioShop;
    EXPECT_EQ(offerMusic->isPlaying(), c.offer);
    EXPECT_EQ(levelMusic().isPlaying(), !c.offer);
    EXPECT_EQ(mixer.currentSnapshot() == end.audioMixShop, c.offer);
    const float endMusicDb = mixer.GroupDecibels(engine::AudioGroup::Music);
    Frames(150); // the 2 s move of the mix, and the offer opens
    if (c.offer) {
        EXPECT_GT(mixer.GroupDecibels(engine::AudioGroup::Music), endMusicDb) << "the offer's music is not brought up";
        EXPECT_TRUE(offerMusic->isPlaying()) << "the offer's music stopped before the offer was left";
        EXPECT_FALSE(levelMusic().isPlaying());
        ShopGunsPanel& shop = *ui().shopGunsPanel->GetComponent<ShopGunsPanel>();
        ASSERT_TRUE(RunUntil([&] { return Shown(shop.buttonExit); })) << "the gun shop never offered its exit";
        Press(shop.buttonExit);
    }
    ASSERT_TRUE(RunUntil([&] { return Shown(ui().winPanel.Get()); }));
    Frames(2);
    EXPECT_FALSE(offerMusic) << "the offer's music outlives the level";
    EXPECT_TRUE(levelMusic().isPlaying()) << "the level's music does not come back after the level end";
}

// The shipped tables: level 3 opens no offer, level 4 the gun shop.
INSTANTIATE_TEST_SUITE_P(Shipped, HeardLevelEnd, ::testing::Values(EndCase{3, false}, EndCase{4, true}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(ShellLevel, TheThirdDeathOffersTheSkipAndALoadStartsTheCountAgain) {
    BeginShell(1);
    TapToPlay();
    for (int death = 1; death <= 3; ++death) {
        SCOPED_TRACE(death);
        Die();
        EXPECT_EQ(gm()->numberDie, death);
        EXPECT_EQ(Shown(revive().buttonRevive), death < 3);
        EXPECT_EQ(Shown(revive().buttonAdsSkipLevel), death >= 3);
        EXPECT_TRUE(Shown(revive().buttonRestart));
        if (death == 3) break;
        Press(revive().buttonRevive); // a video, then back at the last checkpoint
        ASSERT_TRUE(RunUntil([&] { return !Shown(ui().revivePanel.Get()); }));
        TapToPlay();
    }

    // Restarting loads the level again: its first death offers the revive again.
    Press(revive().buttonRestart);
    ASSERT_TRUE(RunUntil([&] { return !Shown(ui().revivePanel.Get()) && map() != nullptr; }));
    EXPECT_EQ(gm()->numberDie, 0);
    TapToPlay();
    Die();
    EXPECT_EQ(gm()->numberDie, 1);
    EXPECT_TRUE(Shown(revive().buttonRevive));
    EXPECT_FALSE(Shown(revive().buttonAdsSkipLevel));
}

TEST_F(ShellLevel, ASkippedLevelPaysTheCheckpointsReachedAndNotTheUnfinishedSegment) {
    BeginShell(1);
    run->AddShooter(/*answerPanels=*/false); // the bot shoots segment 0's soldier
    TapToPlay();
    // The first death offers the skip (set once the remote values have been fetched).
    engine->settings().SetInt(ProfileKeys::NUMBER_DIE_SKIP_VIDEO, 1);
    gm()->AddMoneyKillEnemyInCheckpoint(); // two more enemies of segment 0
    gm()->AddMoneyKillEnemyInCheckpoint();
    ASSERT_TRUE(ReachCheckpoint(1));
    const int secured = gm()->moneyCacheInMap;
    EXPECT_GE(secured, 20) << "checkpoint 1 secures segment 0's coins";
    EXPECT_EQ(gm()->moneyCacheInCurrentCheckpoint, 0);
    for (int i = 0; i < 3; ++i) gm()->AddMoneyKillEnemyInCheckpoint(); // three of segment 1
    const int coins = gm()->GetMoneyCurrent();
    Die();
    ASSERT_TRUE(Shown(revive().buttonAdsSkipLevel));
    Press(revive().buttonAdsSkipLevel);

    // The video, then the transition, then the level ends as a finished one.
    ASSERT_TRUE(RunUntil([&] { return Shown(ui().winPanel.Get()); }));
    EXPECT_EQ(gm()->Map(), 2);
    EXPECT_EQ(map(), nullptr);
    Frames(90); // the coin label counts up
    EXPECT_EQ(win().textMoneyCache->text, "+" + std::to_string(secured));
    Press(win().buttonNext);
    Frames(90);
    EXPECT_EQ(gm()->GetMoneyCurrent(), coins + secured) << "only the coins secured at checkpoint 1";
    EXPECT_TRUE(Shown(ui().mainMenuPanel.Get()));
    EXPECT_FALSE(Shown(ui().revivePanel.Get()));
    EXPECT_FALSE(Shown(ui().winPanel.Get()));

    // Nor does the next level pay them: its attempt starts with both caches empty.
    engine->settings().SetInt(ProfileKeys::NUMBER_DIE_SKIP_VIDEO, 3);
    Press(ui().GetMainMenu()->buttonTapToPlay);
    ASSERT_TRUE(RunUntil([&] { return map() && map()->currentMap == 2 && Playing(); }));
    EXPECT_EQ(gm()->numberDie, 0);
    EXPECT_EQ(gm()->moneyCacheInMap, 0);
    EXPECT_EQ(gm()->moneyCacheInCurrentCheckpoint, 0);
    ASSERT_TRUE(ReachCheckpoint(1));
    Die();
    EXPECT_TRUE(Shown(revive().buttonRevive)) << "a new level's first death offers the revive";
    EXPECT_EQ(gm()->GetMoneyCurrent(), coins + secured);
}

// The level end shows the sign of the offer the level opens, and that offer is the one that
// opens: 1 the gun shop, 2 a lucky draw (guns or outfits), 3 the gun-skin spin, 0 none. A
// level in several lists shows, and opens, the first in the order gun shop, lucky gun, lucky
// outfit, skin spin.
TEST_F(ShippedGame, TheLevelEndShowsTheSignOfTheOfferTheLevelOpens) {
    Begin(3, false); // at the menu; the test loads the level itself
    Frames(2);
    ASSERT_EQ(map(), nullptr);
    const int level = 3;
    enum Sign { None = 0, Shop = 1, Lucky = 2, Spin = 3 };
    struct Lists { bool shop, luckyGun, luckyOutfit, spin; };
    struct Case { const char* name; Lists in; Sign sign; std::optional<MapOffer> offer; };
    const Case cases[] = {
        {"no list", {false, false, false, false}, None, std::nullopt},
        {"gun shop", {true, false, false, false}, Shop, MapOffer::GunShop},
        {"lucky gun", {false, true, false, false}, Lucky, MapOffer::LuckyGun},
        {"lucky outfit", {false, false, true, false}, Lucky, MapOffer::LuckyOutfit},
        {"skin spin", {false, false, false, true}, Spin, MapOffer::SpinSkinGun},
        {"both lucky lists", {false, true, true, false}, Lucky, MapOffer::LuckyGun},
        {"gun shop and skin spin", {true, false, false, true}, Shop, MapOffer::GunShop},
        {"lucky outfit and skin spin", {false, false, true, true}, Lucky, MapOffer::LuckyOutfit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto put = [&](std::vector<int>& list, bool in) { list = in ? std::vector<int>{level} : std::vector<int>{}; };
        put(gm()->listLevelActiveShopGun, c.in.shop);
        put(gm()->listLevel, c.in.luckyGun);
        put(gm()->listLevelActiveLuckyOutfit, c.in.luckyOutfit);
        put(gm()->listLevelActiveSpinSkinGun, c.in.spin);
        gm()->SetMap(level);
        gm()->LoadMap();
        ASSERT_TRUE(RunUntil([&] { return map() && player() && player()->isPlaying; }));
        EndMap* end = map()->endMap.Get();
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->indexShop, int(c.sign));
        EXPECT_EQ(end->shopGuns->activeSelf(), c.sign == Shop);
        EXPECT_EQ(end->luckyGuns->activeSelf(), c.sign == Lucky);
        EXPECT_EQ(end->spinSkinGuns->activeSelf(), c.sign == Spin);

        // The offer that the end opens two seconds after the player enters it.
        const size_t offers = panels().offers.size();
        const int wins = panels().winPanels;
        gm()->PlayerWinningMap();
        if (c.offer) {
            ASSERT_EQ(panels().offers.size(), offers + 1);
            EXPECT_EQ(panels().offers.back(), *c.offer);
            EXPECT_EQ(panels().winPanels, wins);
        } else {
            EXPECT_EQ(panels().offers.size(), offers);
            EXPECT_EQ(panels().winPanels, wins + 1) << "no offer: the level ends at once";
        }
        gm()->DestroyMapCurrent();
        Frames(2);
    }
}

// On a level with an offer the player stops at the end and idles; without one it runs on
// through the gate towards the end's target.
TEST_F(ShippedGame, OnlyALevelWithAnOfferStopsThePlayerAtTheEnd) {
    struct Case { int level; bool stops; };
    Begin(3, false);
    run->AddShooter(/*answerPanels=*/false);
    Frames(2);
    for (const Case c : {Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE(c.level);
        gm()->SetMap(c.level);
        gm()->LoadMap();
        ASSERT_TRUE(RunUntil([&] { return map() && player() && gm()->IsMapFinished(); }, 8000));
        const float at = player()->transform()->position().x;
        Frames(30);
        EXPECT_EQ(map()->endMap->indexShop != 0, c.stops);
        EXPECT_EQ(player()->isFinishMap, c.stops);
        if (c.stops) {
            EXPECT_NEAR(player()->transform()->position().x, at, 1e-3f);
        } else {
            EXPECT_GT(player()->transform()->position().x, at + 0.5f);
        }
        gm()->DestroyMapCurrent();
        Frames(2);
    }
}
