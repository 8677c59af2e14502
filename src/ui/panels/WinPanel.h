#pragma once
// The win panel: pays the coins of a finished level and moves the outfit bar one step; every
// time the bar fills, the next outfit of "Config/DataOutfitsReward" is offered.
//
// Leaving (Next, No thanks, the x2 button after its video, or the full bar) happens once per
// opening: the coins are paid exactly once. A full bar hands its outfit out whichever way the
// player leaves, so leaving during the bar's animation still gives the outfit (the bar never
// stays full for the next win).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace slowshot {

class WinPanel : public engine::Component {
public:
    static constexpr const char* KEY_PROCESS_WINNING_MAP = "KEY_PROCESS_WINNING_MAP";
    static constexpr const char* kOutfitListPath = "Config/DataOutfitsReward";
    /// Seconds before the No-thanks button shows, and the bar's wait and fill times.
    static constexpr float kNoThanksDelay = 2.0f, kBarWait = 0.3f, kBarFill = 0.5f,
                           kCoinCountUp = 0.6f;

    engine::Ref<engine::ui::Button> buttonNoThanks, buttonNext, buttonAdsx2Money;
    engine::Ref<engine::ui::Text> textMoneyCache, textX2Coin, textProcessNewOutfit;
    engine::Ref<engine::ui::Image> barProcessNewOutfit;
    std::string audioWinPanel = "Audio/Win";
    std::string snapOtherSound = "OtherSound";
    /// The outfits a full bar hands out, in table order; read once, when the panel first wakes.
    std::vector<int> listIDRewardOutfit;

    static void Reflect(engine::TypeBuilder<WinPanel>& t) {
        t.Field("buttonNoThanks", &WinPanel::buttonNoThanks)
            .Field("buttonNext", &WinPanel::buttonNext)
            .Field("buttonAdsx2Money", &WinPanel::buttonAdsx2Money)
            .Field("textMoneyCache", &WinPanel::textMoneyCache)
            .Field("textX2Coin", &WinPanel::textX2Coin)
            .Field("textProcessNewOutfit", &WinPanel::textProcessNewOutfit)
            .Field("barProcessNewOutfit", &WinPanel::barProcessNewOutfit)
            .Field("audioWinPanel", &WinPanel::audioWinPanel)
            .Field("snapOtherSound", &WinPanel::snapOtherSound);
    }

    /// Next and No thanks: pays the level's coins and goes to the main menu.
    void OnclickButtonNext();
    /// x2: a rewarded video; once watched, twice the level's coins, then as Next.
    void OnclickButtonAdsx2Money();

    /// Stored outfit progress, 0 to 1.
    static float StoredProgress();
    /// Parses the outfit list text: the header line skipped, each line's leading integer (0 when none).
    static std::vector<int> ParseOutfitList(const std::string& text);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ProcessRoutine(float from);
    engine::Routine ShowNoThanksLater();
    /// Pays `coins` once for this opening, removes the level, shows the main menu, and hands
    /// out the outfit when the bar is full.
    void Leave(int coins);
    void OutfitAward();
    void ShowProgress(float fill);

    bool left_ = false;
    int coins_ = 0; ///< the level's coins as shown at this opening; what Next pays
    engine::Tween barTween_, coinTween_;
};

} // namespace slowshot
