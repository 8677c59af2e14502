// The character preview: outfit skins, one- and two-handed guns, following the equipped gun
// and its selected skin.
#include <functional>

#include "ShellFixture.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "foundation/RxManager.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/NewOutfitPanel.h"
#include "ui/panels/PlayerUI.h"
#include "ui/panels/PopupReward.h"

using namespace slowshot;

using shelltest::Shell;

namespace {

class PreviewTest : public ::testing::Test {
protected:
    TempDirectory dir;
    Shell shell{dir.path()};
    GameManager& gm = *GameManager::Instance();
    PlayerUI* preview = nullptr;
    int oneHanded = -1, twoHanded = -1;

    void SetUp() override {
        shell.manager->SetActiveMainMenuPanel(true);
        shell.Frame(2);
        preview = shell.manager->GetMainMenu()->playerUI.Get();
        ASSERT_NE(preview, nullptr);
        for (const DataGuns& g : gm.dataGuns) {
            if (!g.is2Hand && oneHanded < 0) oneHanded = g.idGun;
            if (g.is2Hand && twoHanded < 0) twoHanded = g.idGun;
        }
        ASSERT_GE(oneHanded, 0);
        ASSERT_GE(twoHanded, 0);
    }
    void Equip(int id) {
        gm.SetIDCurrentGun(id);
        RxManager::SetCurrentGun.Publish(id); // what the ownership code announces
        shell.Frame();
    }
    /// A one-handed gun of the table with at least three skins.
    int GunWithSkins() const {
        for (const DataGuns& g : gm.dataGuns)
            if (!g.is2Hand && g.numberSkin >= 3) return g.idGun;
        ADD_FAILURE() << "no one-handed gun with three skins";
        return 1;
    }
    /// What the figure `p` holds: for each hand's gun, its sprite and the sprite the canvas
    /// draws in its place, "sprite/picture" (left hand first, when it holds one).
    static std::vector<std::string> Held(const PlayerUI& p) {
        std::vector<std::string> out;
        for (engine::GameObject* g : {p.gunL(), p.gunR()}) {
            if (!g) continue;
            auto* sprite = g->GetComponent<engine::SpriteRenderer>();
            auto* image = g->GetComponent<engine::ui::Image>();
            out.push_back((sprite ? sprite->sprite : "-") + "/" + (image ? image->sprite : "-"));
        }
        return out;
    }
    /// A one-handed gun `id` in skin `skin`, in both hands.
    static std::vector<std::string> BothHands(int id, int skin) {
        const std::string name = std::to_string(id) + "_" + std::to_string(skin);
        return {name + "/" + name, name + "/" + name};
    }
};

TEST_F(PreviewTest, OneHandedGunsGoInBothHandsTwoHandedOnlyInTheRight) {
    Equip(oneHanded);
    EXPECT_NE(preview->gunL(), nullptr);
    EXPECT_NE(preview->gunR(), nullptr);
    EXPECT_EQ(preview->pose(), "idle");
    Equip(twoHanded);
    EXPECT_EQ(preview->gunL(), nullptr);
    ASSERT_NE(preview->gunR(), nullptr);
    EXPECT_EQ(preview->gunR()->name(), "Gun " + std::to_string(twoHanded) + "(Clone)");
    EXPECT_EQ(preview->pose(), "idle2Hand");
    // The old gun objects are gone at the end of the frame, not left in the hands.
    EXPECT_EQ(preview->parentGunL->childCount(), 0u);
    EXPECT_EQ(preview->parentGunR->childCount(), 1u);
}

TEST_F(PreviewTest, AnOwnerDrivenPreviewKeepsWhatItWasShown) {
    preview->isGunCurrent = false;
    preview->gameObject()->SetActive(false);
    preview->gameObject()->SetActive(true);
    preview->ShowGun(gm.GetDataCurrentGunById(twoHanded));
    shell.Frame();
    Equip(oneHanded);
    EXPECT_EQ(preview->pose(), "idle2Hand");
    EXPECT_EQ(preview->gunL(), nullptr);
}

TEST_F(PreviewTest, ADisabledPreviewIgnoresChangesAndCatchesUpWhenShownAgain) {
    Equip(twoHanded);
    preview->gameObject()->SetActive(false);
    Equip(oneHanded);
    EXPECT_EQ(preview->pose(), "idle2Hand");
    preview->gameObject()->SetActive(true);
    shell.Frame();
    EXPECT_EQ(preview->pose(), "idle");
    EXPECT_NE(preview->gunL(), nullptr);
}

TEST_F(PreviewTest, TheEquippedGunIsHeldInItsSelectedSkinAndFollowsEveryChange) {
    const int id = GunWithSkins();
    Equip(id);
    EXPECT_EQ(Held(*preview), BothHands(id, 1));
    struct Step { int selected; int shown; };
    for (const Step& s : {Step{3, 3}, Step{2, 2}, Step{gm.GetMaxSkinByID(id) + 1, 1}, Step{0, 1}, Step{3, 3}}) {
        SCOPED_TRACE("skin " + std::to_string(s.selected));
        gm.SetIDSkinCurrentGun(s.selected);
        shell.Frame();
        EXPECT_EQ(Held(*preview), BothHands(id, s.shown));
    }
    // Another gun comes with its first skin (the ownership code resets the selection).
    Equip(twoHanded);
    const std::string first = std::to_string(twoHanded) + "_1";
    EXPECT_EQ(Held(*preview), std::vector<std::string>{first + "/" + first});
    // A hidden preview catches up with a skin chosen while it was away.
    Equip(id);
    preview->gameObject()->SetActive(false);
    gm.SetIDSkinCurrentGun(2);
    preview->gameObject()->SetActive(true);
    shell.Frame();
    EXPECT_EQ(Held(*preview), BothHands(id, 2));
}

// Every figure that holds the player's own gun holds it in its skin: the main menu's showcase,
// the reward popup of an outfit, the new-outfit panel.
TEST_F(PreviewTest, EveryFigureHoldingThePlayersGunShowsItsSkin) {
    const int id = GunWithSkins();
    Equip(id);
    gm.SetIDSkinCurrentGun(3);
    shell.Frame();
    struct Figure { const char* name; std::function<PlayerUI*()> open; };
    const Figure figures[] = {
        {"main menu", [&] { return shell.manager->GetMainMenu()->playerUI.Get(); }},
        {"reward popup", [&] {
             shell.manager->SetActivePopupReward(RewardData{RewardType::CoinOutfit, 5, 1.0f, SizeOfIcon::Small});
             return shell.manager->popupReward->GetComponent<PopupReward>()->skeleton.Get();
         }},
        {"new-outfit panel", [&] {
             shell.manager->SetActiveNewOutfitPanel(true, 4);
             return shell.manager->newOutfitPanel->GetComponent<NewOutfitPanel>()->playerUI.Get();
         }},
    };
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.name);
        PlayerUI* figure = f.open();
        shell.Frame(2);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(Held(*figure), BothHands(id, 3));
    }
}

TEST_F(PreviewTest, TheSkinIsTheOutfitsPk) {
    preview->ShowSkin(3);
    engine::SkeletonAnimation* s = preview->skeletonAnimation.Get();
    ASSERT_TRUE(s && s->valid());
    ASSERT_NE(s->skeleton()->skin(), nullptr);
    EXPECT_EQ(s->skeleton()->skin()->name, "pk_3");
    preview->ShowSkin(5);
    EXPECT_EQ(s->skeleton()->skin()->name, "pk_5");
}

} // namespace
