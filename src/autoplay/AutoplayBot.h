#pragma once
// The autoplay bot: plays the game as a person at the screen would, through the pointer only.
//
// Every frame in which the player's laser sight is shown it looks along the aim line (the
// muzzle at the sight, along the right aim handle: where the next bullet flies) with
// AutoplayLineOfFire. When the line has stayed on a live target for `reactionDelay` game
// seconds it presses the screen at a point no UI button covers: a tap for single and burst
// guns, a press held while the line stays on target for automatic guns. It never calls the
// player: the game's own input handling turns the press into a shot, or does not.
//
// A tutorial stop (time held still until a touch, its hint on the HUD) is answered by a touch
// where no button is, after `answerDelay` real seconds, as a player reads the hint and taps.
//
// The panels around the levels (tap to play, the menu's Play, the end panels and offers) are
// answered by the MapShellPlayer on the same object, which the bot configures per level (a
// planned death's Revive or Restart, the free choice of the offer panels).
#include <optional>
#include <string>
#include <vector>

#include "autoplay/AutoplayLineOfFire.h"
#include "autoplay/MapRun.h"
#include "core/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace slowshot {

class RefCharacter;
class PlayerController;

/// A death on purpose: in `level` the bot holds its fire until the player has died once, then
/// answers the revive panel with Revive (a rewarded video) or Restart, and plays on.
struct AutoplayDeathPlan {
    int level = 0;
    bool revive = false;
};

struct AutoplayOptions {
    /// Mean real (unscaled) seconds the line must stay on a target before the press.
    float reactionDelay = 0.1f;
    /// Standard deviation of the reaction, real seconds: each target's reaction is drawn from
    /// the engine's seeded random source (a normal draw, cut at 3 deviations and at 0.05 s).
    float reactionSpread = 0.0f;
    /// Share of presses that slip early or late (drawn from the same source, half each way).
    float missRate = 0.0f;
    /// Most presses a real second; 0: no limit.
    float pressesPerSecond = 0.0f;
    /// Game seconds between two presses at the same target (or at nothing); long enough for a
    /// bullet to reach what it was fired at. The next target waits only for its reaction.
    float pressInterval = 0.25f;
    bool neverShoot = false;
    bool shootHostages = false;
    /// Take the free choice of every offer panel before leaving it.
    bool takeFreeOffers = false;
    /// At the main menu, take the free coins and visit the guns and outfits browser before
    /// Play (AutoplayCollection).
    bool collection = false;
    /// At each showing of the main menu, spin the prize wheel while a free spin waits and claim
    /// every completed daily mission (AutoplayRewards).
    bool rewards = false;
    /// Real seconds a panel is up before the bot answers it.
    float answerDelay = 0.5f;
    std::vector<AutoplayDeathPlan> deaths;

    /// Empty when the options make sense; otherwise what is wrong.
    std::string Check() const;
};

class AutoplayBot : public engine::Component {
public:
    AutoplayOptions options;
    /// The rig that shoots; empty: the game manager's player.
    engine::Ref<slowshot::RefCharacter> shooter;
    /// The firing pattern; empty: the equipped gun's.
    std::optional<ModeOfGuns> gunMode;
    /// The player's bullet, read once for how far and through what it flies.
    std::string bulletTemplate = "Prefabs/Bullets/BulletPlayer";

    /// What the last look along the aim line saw (Clear while the sight is hidden).
    const AutoplaySight& sight() const { return sight_; }
    /// The pointer is held down by the bot.
    bool holding() const { return holding_; }
    /// Presses made, slipped ones included (what the bot did; what the game made of it is
    /// counted by the game's own events).
    int presses() const { return presses_; }
    /// Presses that slipped early or late.
    int slips() const { return slips_; }
    /// The reaction drawn for the target under the line now (real seconds; 0 before any).
    float reaction() const { return reaction_; }
    /// Touches that released a tutorial stop (time held still until a touch, the hint up).
    int tutorialTaps() const { return tutorialTaps_; }
    MapShellPlayer* shell() const { return shell_.Get(); }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<AutoplayBot>&) {}

private:
    /// The shooting rig this frame and whether its owner may fire at all.
    slowshot::RefCharacter* Shooter(bool& mayFire);
    bool AutomaticGun() const;
    const AutoplayDeathPlan* PlanOfLevel(int level) const;
    void ConfigureShell();
    /// A screen point of the gameplay area that no UI element takes.
    std::optional<glm::vec2> PressPoint();
    void Press(bool hold);
    void Release();
    /// A tutorial stop holds the game still: after `answerDelay` real seconds a touch where no
    /// button is, as a player answers the hint. True while a stop holds.
    bool AnswerTutorialStop();
    /// A reaction time for a target just reached.
    float DrawReaction();
    /// Whether the next press slips, and which way.
    void DrawSlip();
    /// The press limit allows a press now.
    bool MayPressNow() const;
    void Pressed(bool hold);

    engine::Ref<MapShellPlayer> shell_;
    AutoplayLineOfFire line_;
    std::optional<AutoplayBulletPath> path_;
    bool pathRead_ = false;
    std::string pathOf_; ///< the bullet path_ was read from
    /// Reads path_ from bulletTemplate, once for each bullet named.
    void ReadBulletPath();
    AutoplaySight sight_;
    enum class Slip { None, Early, Late };
    bool onTarget_ = false;  ///< the line was on a target last frame
    float seen_ = 0.0f;      ///< real seconds the line has been on the target
    float reaction_ = 0.0f;  ///< real seconds drawn for this target
    float wait_ = 0.0f;      ///< game seconds until the next press at `waitFor_` may come
    engine::Ref<engine::GameObject> waitFor_; ///< what the last press was at (empty: nothing)
    float sincePress_ = 1e9f; ///< real seconds since the last press
    Slip slip_ = Slip::None; ///< what the next press does
    bool slipDrawn_ = false;
    float slipAfter_ = 0.0f; ///< an early slip: real seconds off target before it comes
    float offTarget_ = 0.0f; ///< real seconds the line has been off any target while ready
    bool lateDue_ = false;   ///< a late slip waits for the line to leave the target
    bool holding_ = false;
    glm::vec2 heldAt_{0.0f};
    int presses_ = 0, slips_ = 0, tutorialTaps_ = 0;
    float stopUp_ = 0.0f; ///< real seconds the current tutorial stop has held the game
    /// Levels whose planned death has happened.
    std::vector<int> diedIn_;
};

} // namespace slowshot
