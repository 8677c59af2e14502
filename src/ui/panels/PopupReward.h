#pragma once
// The reward popup: shows one won reward (coins, an outfit or a gun) with the buttons that take
// it. The caller grants outfits and guns before opening it and says, through the two callbacks,
// what No thanks and the x2 video pay; the popup keeps them until a caller replaces them.
#include <functional>

#include "core/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/panels/PlayerUI.h"

namespace slowshot {

class GameManager;

class PopupReward : public engine::Component {
public:
    static constexpr float kNoThanksDelay = 2.0f;

    engine::Ref<engine::ui::Image> imageCoin, gun;
    engine::Ref<PlayerUI> skeleton;
    engine::Ref<engine::ui::Button> buttonX2Reward, buttonGet, buttonNoThanks;
    engine::Ref<engine::ui::Text> textNumber, textGun, textX2;
    std::function<void()> noThankAction, claimX2Action;
    engine::Ref<GameManager> gameplayManager;

    static void Reflect(engine::TypeBuilder<PopupReward>& t) {
        t.Field("imageCoin", &PopupReward::imageCoin)
            .Field("gun", &PopupReward::gun)
            .Field("skeleton", &PopupReward::skeleton)
            .Field("buttonX2Reward", &PopupReward::buttonX2Reward)
            .Field("buttonGet", &PopupReward::buttonGet)
            .Field("buttonNoThanks", &PopupReward::buttonNoThanks)
            .Field("textNumber", &PopupReward::textNumber)
            .Field("textGun", &PopupReward::textGun)
            .Field("textX2", &PopupReward::textX2);
    }

    /// Shows the popup for one reward.
    void ActivePoup(const RewardData& reward);

    void OnclickButtonGet();
    void OnclickButtonNoThanks();
    void OnclickButtonX2Reward();

    void Awake() override;

private:
    engine::Routine ShowNoThanksLater();
    engine::RoutineHandle noThanks_{};
};

} // namespace slowshot
