// The player's gun in a level shows the skin selected in the profile: the rig's guns are
// made from "GunGamePlay/Gun <id>" as the level places the player, and a gun picked up in
// the level shows the selected skin only when it is the equipped gun.
#include <functional>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

using namespace slowshot;

namespace {

class PlayerGunSkinTest : public PlayerTest {
protected:
    /// Gun `id` with skin `skin` selected in the profile, and a new player as a level makes one.
    void Equip(int id, int skin) {
        gm->SetIDCurrentGun(id);
        gm->SetIDSkinCurrentGun(skin);
        FreshPlayer();
    }
    /// The sprites of the guns in the player's hands (left first when there is one).
    std::vector<std::string> HeldSprites() const {
        std::vector<std::string> out;
        for (GunController* g : {player->refCharacter->gunL.Get(), player->refCharacter->gunR.Get()})
            if (g && g->spriteRenderer) out.push_back(g->spriteRenderer->sprite);
        return out;
    }
    /// What a one-handed gun shows in both hands, a two-handed gun in the right one.
    std::vector<std::string> Expected(int id, int skin) const {
        const std::string name = std::to_string(id) + "_" + std::to_string(skin);
        if (gm->GetDataCurrentGunById(id).is2Hand) return {name};
        return {name, name};
    }
    bool InAtlas(const std::string& sprite) {
        const engine::SpriteAtlas* atlas = e->platform().renderer().atlases().Get("GunSkin");
        return atlas && atlas->Find(sprite) >= 0;
    }
    /// A one- or two-handed gun of the table with at least three skins.
    int GunWithSkins(bool twoHanded) const {
        for (const DataGuns& g : gm->dataGuns)
            if (g.is2Hand == twoHanded && g.numberSkin >= 3) return g.idGun;
        ADD_FAILURE() << "no gun with three skins";
        return 1;
    }
    /// Frames until the right gun is gun `id` (a swap waits for an animation to complete).
    bool UntilHolding(int id) {
        for (int i = 0; i < 240 && player->refCharacter->gunR->idGun != id; ++i) Frames(1);
        return player->refCharacter->gunR->idGun == id;
    }
};

TEST_F(PlayerGunSkinTest, ThePlayersGunShowsTheStoredSkinAndSkin1WhenItIsOutOfRange) {
    struct Case { const char* what; std::function<int(int)> stored; std::function<int(int)> shown; };
    const std::vector<Case> cases{
        {"a middle skin", [](int) { return 2; }, [](int) { return 2; }},
        {"the last skin", [](int n) { return n; }, [](int n) { return n; }},
        {"none stored yet (0)", [](int) { return 0; }, [](int) { return 1; }},
        {"below 1", [](int) { return -3; }, [](int) { return 1; }},
        {"past the gun's numberSkin", [](int n) { return n + 1; }, [](int) { return 1; }},
    };
    for (bool twoHanded : {false, true}) {
        const int id = GunWithSkins(twoHanded);
        const int n = gm->GetMaxSkinByID(id);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", gun " + std::to_string(id));
            Equip(id, c.stored(n));
            EXPECT_EQ(HeldSprites(), Expected(id, c.shown(n)));
            for (const std::string& s : HeldSprites()) EXPECT_TRUE(InAtlas(s)) << s;
        }
    }
}

// A gun table that promises more skins than the atlas draws must not leave the player
// holding an invisible gun: the gun shows its first skin, and the missing picture is named.
TEST_F(PlayerGunSkinTest, ASkinWithoutAPictureShowsSkin1) {
    const int id = GunWithSkins(false);
    DataGuns& row = gm->dataGuns.at(size_t(id));
    ASSERT_EQ(row.idGun, id);
    row.numberSkin += 4;
    const std::string missing = std::to_string(id) + "_" + std::to_string(row.numberSkin);
    ASSERT_FALSE(InAtlas(missing));
    engine::LogCapture log;
    Equip(id, row.numberSkin);
    EXPECT_EQ(HeldSprites(), Expected(id, 1));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, missing)) << "the missing picture is named";
}

TEST_F(PlayerGunSkinTest, APickedUpGunShowsTheSelectedSkinOnlyWhenItIsTheEquippedGun) {
    const int equipped = GunWithSkins(false), other = GunWithSkins(true);
    Equip(equipped, 3);
    ASSERT_EQ(HeldSprites(), Expected(equipped, 3));
    engine::GameObject* root = Root();
    Run(root, {0.0f, 0.0f}, {60.0f, 0.0f});
    root->SetActive(true);
    player->SetParrentAction(root);
    player->PlayGame();
    Frames(3);

    player->ChangeGun(other);
    ASSERT_TRUE(UntilHolding(other));
    EXPECT_EQ(HeldSprites(), Expected(other, 1)) << "another gun is not the player's: skin 1";
    player->ChangeGun(equipped);
    ASSERT_TRUE(UntilHolding(equipped));
    EXPECT_EQ(HeldSprites(), Expected(equipped, 3)) << "the equipped gun again, in its skin";
    EXPECT_EQ(gm->GetIDSkinCurrentGun(), 3) << "a pick-up changes nothing in the profile";
}

} // namespace
