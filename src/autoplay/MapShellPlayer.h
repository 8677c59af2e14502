#pragma once
// The scripted player of the real shell, for runs with nobody at the screen.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace slowshot {

class UIManager;
class AutoplayCollection;
class AutoplayRewards;

/// Plays the real shell by pointer taps: presses the HUD's tap-to-play prompt, the main
/// menu's play button and the plain exit of an end-of-level panel (win, revive, offers, the
/// new-outfit panel's No thanks) once they have been up for `answerDelay` real seconds. The
/// menu's play waits while an end-of-level panel is open over it or anything else covers it.
/// The rate prompt and the optional update prompt are declined (Maybe later once it shows, No
/// thanks) before anything else.
///
/// Two choices change the answers (the autoplay bot sets them): `revive` presses the revive
/// panel's Revive (a rewarded video) instead of Restart; `takeFreeOffers` first takes the
/// choice of an offer panel that costs no coins (the gun shop's free offer, the free chest of
/// a lucky draw, the gun-skin spin, the new-outfit panel's Get or Try), once per showing, and
/// then leaves by its exit.
class MapShellPlayer : public engine::Component {
public:
    float answerDelay = 0.5f;
    bool revive = false;
    bool takeFreeOffers = false;
    /// The bot's visit to its collection at the menu (--collection): Play waits for it.
    engine::Ref<AutoplayCollection> collection;
    /// The bot's round of the wheel and the missions at the menu (--rewards): Play waits for it.
    engine::Ref<AutoplayRewards> rewards;
    int taps = 0;  ///< taps on the tap-to-play prompt
    int plays = 0; ///< presses of the main menu's play button
    int exits = 0; ///< presses of an end-of-level panel's plain exit
    int revives = 0;     ///< presses of the revive panel's Revive
    int freeChoices = 0; ///< free choices taken on offer panels
    int declines = 0;    ///< prompts declined (rate, optional update)

    void Update() override;
    static void Reflect(engine::TypeBuilder<MapShellPlayer>&) {}

private:
    /// The button to press on the end-of-level panel that is open, or nullptr.
    engine::GameObject* PanelAnswer(const UIManager& ui);
    float promptUp_ = 0.0f, menuUp_ = 0.0f, exitUp_ = 0.0f, declineUp_ = 0.0f;
    /// The offer panel whose free choice was taken in its current showing.
    engine::Ref<engine::GameObject> offerTaken_;
    engine::Ref<engine::GameObject> lastAnswer_;
};

} // namespace slowshot
