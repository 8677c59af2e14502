#pragma once
// The gun shop after a level: one offer per normal gun category (pistol, submachine gun,
// automatic gun). Up to level 40 the offers come from the level's row of the gun-shop table;
// after it they are drawn among the guns the player does not own, and a category with no gun
// left becomes a coin gift. One offer per showing is taken for a video, the others for coins.
#include <vector>

#include "core/ConfigTables.h"
#include "core/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "ui/shop/RewardChildShopGun.h"

namespace slowshot {

class ShopGunsPanel : public engine::Component {
public:
    /// Candidates of the random draw, by category, in table order: their gun ids.
    std::vector<int> listGunsPistol, listGunsSubmachine, listGunsAutomatic;
    /// This showing's offers: slot 1 pistol, slot 2 submachine gun, slot 3 automatic gun.
    ShopGunSlots listRewardInShopGuns{};
    /// The three offer visuals, in slot order.
    std::vector<engine::Ref<RewardChildShopGun>> listButtonReward;
    engine::Ref<engine::ui::Button> buttonExit;

    static void Reflect(engine::TypeBuilder<ShopGunsPanel>& t) {
        t.Field("listButtonReward", &ShopGunsPanel::listButtonReward).Field("buttonExit", &ShopGunsPanel::buttonExit);
    }

    /// The offers after level 40 (or at a level the table does not list).
    void RandomGunInShopGuns();
    void OnclickButtonExit();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ShowExitLater();
};

} // namespace slowshot
