// The character preview: outfit skins, one- and two-handed guns, following the equipped gun.
#include "ShellFixture.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "foundation/RxManager.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/PlayerUI.h"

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
