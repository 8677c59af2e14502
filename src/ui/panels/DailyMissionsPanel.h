#pragma once
// The daily-missions panel: today's missions (up to three, DailyMissions), one row each,
// refilled every time it opens so the progress is today's. A completed mission's Claim opens
// the reward popup: No thanks pays the reward, the x2 video twice it; the claim flag is saved
// with the coins. Rows beyond the missions there are hide.
#include <optional>
#include <vector>

#include "core/DailyMissions.h"
#include "core/GameData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

namespace slowshot {

class DailyMissionsPanel : public engine::Component {
public:
    static constexpr const char* KEY_DATA_MISSIONS = "KEY_DATA_MISSIONS";

    engine::Ref<engine::ui::Button> buttonX;
    /// Parent of the rows (MissionChild), in display order.
    engine::Ref<engine::Transform> listMission;
    /// Played when a reward is paid; may be empty.
    engine::Ref<engine::AudioSource> audioClaim;
    /// All rows of the mission table, loaded when the panel is created.
    std::vector<DataMissions> dataMissions;

    static void Reflect(engine::TypeBuilder<DailyMissionsPanel>& t) {
        t.Field("buttonX", &DailyMissionsPanel::buttonX)
            .Field("listMission", &DailyMissionsPanel::listMission)
            .Field("audioClaim", &DailyMissionsPanel::audioClaim);
    }

    /// Reads (or draws) today's set and draws every row.
    void FillRows();
    /// The Claim of row `index`: opens the reward popup for its coins.
    void OnclickClaim(size_t index);
    /// Pays row `index` (`multiplier` 1 or 2) when it still waits; refreshes the rows and the menu badge.
    bool ClaimNow(size_t index, int multiplier);
    const DailyMissions* Missions() const { return missions_ ? &*missions_ : nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<DailyMissions> missions_;
};

} // namespace slowshot
