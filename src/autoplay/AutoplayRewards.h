#pragma once
// The bot's round of the menu's rewards (an autoplay run with --rewards): at each showing of the
// main menu, after its visit to the collection, it opens the prize wheel while its badge says a
// free spin waits, spins it for free and takes the prize with No thanks; then it opens the daily
// missions while their badge says a claim waits and claims every completed mission the same way.
// By pointer taps on the real buttons, half a second apart. The menu's Play waits for it.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace slowshot {

class AutoplayCollection;
class UIManager;

class AutoplayRewards : public engine::Component {
public:
    /// What the round took, counted as it went.
    struct Tally {
        int spins = 0;          ///< free spins of the wheel
        int wheelCoins = 0;     ///< coins the wheel's popup paid
        int claims = 0;         ///< missions claimed
        int missionCoins = 0;   ///< coins the missions paid
    };

    /// Real seconds between two taps (and before the first).
    float answerDelay = 0.5f;
    /// The visit that goes first at each menu (may be unset).
    engine::Ref<AutoplayCollection> after;
    Tally tally;

    /// The round of this showing of the menu is not over: Play must wait.
    bool Busy() const { return menuShown_ && !roundDone_; }
    /// The round of this showing of the menu is over.
    bool RoundOver() const { return menuShown_ && roundDone_; }
    void Update() override;
    static void Reflect(engine::TypeBuilder<AutoplayRewards>&) {}

private:
    /// One tap, or a wait for something under way; false once there is nothing left to do.
    bool Step(UIManager& ui);
    bool menuShown_ = false;
    bool roundDone_ = false;
    bool wheelDone_ = false;
    bool missionsDone_ = false;
    float wait_ = 0.0f;
    int pendingMissionCoins_ = 0; // the reward of the mission whose popup shows
};

} // namespace slowshot
