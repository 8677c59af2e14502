// What taking a prize sounds like: every offer of the gun shop and every chest of the two lucky
// draws carries a sound of its own that can play, and taking the offer, or opening the chest,
// plays it (and only its own).
#include <functional>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "support/PlayableSound.h"
#include "ui/shop/LuckyGunShop.h"
#include "ui/shop/LuckyOutfitShop.h"
#include "ui/shop/ShopGunsPanel.h"

using namespace slowshot;

using shoptest::ShopWorld;

namespace {

using Sounds = std::vector<engine::Ref<engine::AudioSource>>;

/// One offer panel: how it opens at a level that shows it, the sounds of its tiles in order,
/// and how a player takes its first tile (bought with coins the player has, or the free chest).
struct OfferPanel {
    const char* name;
    std::function<void(ShopWorld&)> open;
    std::function<Sounds(ShopWorld&)> sounds;
    std::function<void(ShopWorld&)> takeFirst;
};

ShopGunsPanel& GunShop(ShopWorld& w) { return *w.ui().shopGunsPanel->GetComponent<ShopGunsPanel>(); }
LuckyGunShop& GunDraw(ShopWorld& w) { return *w.ui().luckyGunShop->GetComponent<LuckyGunShop>(); }
LuckyOutfitShop& OutfitDraw(ShopWorld& w) { return *w.ui().luckyOutfitShop->GetComponent<LuckyOutfitShop>(); }

Sounds ChestSounds(LuckyDrawPanel& draw) {
    Sounds out;
    for (const auto& chest : draw.listRewardUI) out.push_back(chest ? chest->openChest : engine::Ref<engine::AudioSource>());
    return out;
}

const OfferPanel kPanels[] = {
    {"gun shop",
     [](ShopWorld& w) {
         w.gm().SetMap(12); // row 12: gun 3 for 200 coins in the first slot
         w.ui().SetActiveShopGunsPanel(true);
     },
     [](ShopWorld& w) {
         Sounds out;
         for (const auto& offer : GunShop(w).listButtonReward)
             out.push_back(offer ? offer->openChest : engine::Ref<engine::AudioSource>());
         return out;
     },
     [](ShopWorld& w) {
         w.SetCoins(1000);
         GunShop(w).listButtonReward.at(0)->button->Click();
     }},
    {"lucky gun draw",
     [](ShopWorld& w) {
         w.gm().SetMap(w.gm().listLevel.at(0));
         w.ui().SetActiveLuckyGunsPanel(true);
     },
     [](ShopWorld& w) { return ChestSounds(GunDraw(w)); },
     [](ShopWorld& w) { GunDraw(w).listRewardUI.at(0)->button->Click(); }},
    {"lucky outfit draw",
     [](ShopWorld& w) {
         w.gm().SetMap(w.gm().listLevelActiveLuckyOutfit.at(0));
         w.ui().SetActiveLuckyOutfitPanel(true);
     },
     [](ShopWorld& w) { return ChestSounds(OutfitDraw(w)); },
     [](ShopWorld& w) { OutfitDraw(w).listRewardUI.at(0)->button->Click(); }},
};

TEST(OfferSound, EveryOfferAndChestCarriesASoundThatPlaysWhenItIsTaken) {
    for (const OfferPanel& panel : kPanels) {
        SCOPED_TRACE(panel.name);
        ShopWorld w;
        panel.open(w);
        w.Frames(1);
        const Sounds sounds = panel.sounds(w);
        ASSERT_EQ(sounds.size(), 3u);
        for (size_t i = 0; i < sounds.size(); ++i) {
            EXPECT_EQ(WhyUnplayable(w.shell.engine, sounds[i].Get(), engine::AudioGroup::Sound, false), "") << "tile " << i + 1;
            EXPECT_TRUE(i == 0 || !sounds[i] || sounds[i].Get() != sounds[0].Get()) << "tile " << i + 1 << " shares the first tile's sound";
        }
        if (!sounds[0]) continue;
        EXPECT_FALSE(sounds[0]->isPlaying()) << "the sound plays before anything was taken";
        panel.takeFirst(w);
        w.Frames(1);
        EXPECT_TRUE(sounds[0]->isPlaying()) << "taking the first tile is silent";
        for (size_t i = 1; i < sounds.size(); ++i) {
            if (sounds[i]) {
                EXPECT_FALSE(sounds[i]->isPlaying()) << "tile " << i + 1 << " sounds for the first one";
            }
        }
    }
}

} // namespace
