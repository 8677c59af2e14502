#pragma once
// One row of the daily-missions panel: the mission's name, its progress as "counter/target"
// with a bar, the coin reward, and a Claim button once the target is reached (a Done mark
// once claimed).
#include <functional>

#include "core/DailyMissions.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace slowshot {

class MissionChild : public engine::Component {
public:
    engine::Ref<engine::ui::Text> textNameMission, textNumberCoinReward, textProcess;
    /// The bar's fill: progress over target, at most full.
    engine::Ref<engine::ui::Image> imageProcessBarMission;
    engine::Ref<engine::ui::Button> buttonClaim;
    /// Shown once the reward is taken.
    engine::Ref<engine::GameObject> claimedMark;
    /// What the Claim button does; set by the panel.
    std::function<void()> onClaim;

    static void Reflect(engine::TypeBuilder<MissionChild>& t) {
        t.Field("textNameMission", &MissionChild::textNameMission)
            .Field("textNumberCoinReward", &MissionChild::textNumberCoinReward)
            .Field("textProcess", &MissionChild::textProcess)
            .Field("imageProcessBarMission", &MissionChild::imageProcessBarMission)
            .Field("buttonClaim", &MissionChild::buttonClaim)
            .Field("claimedMark", &MissionChild::claimedMark);
    }

    /// Draws one mission with `progress` counted since its set was drawn.
    void FillData(const DailyMission& mission, int progress);

    void Awake() override;
};

} // namespace slowshot
