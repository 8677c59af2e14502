#include "autoplay/AutoplayBot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "autoplay/AutoplayCollection.h"
#include "autoplay/AutoplayRewards.h"
#include "core/GameManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/hazards/TutorialTrigger.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/player/RefCharacter.h"

namespace slowshot {

namespace {
/// Where the bot may press, as fractions of the screen, tried in order: the middle of the
/// gameplay area first, away from the HUD's rows at the top and bottom.
constexpr std::array<glm::vec2, 9> kPressPoints{{{0.5f, 0.5f}, {0.5f, 0.62f}, {0.5f, 0.38f}, {0.3f, 0.5f},
                                                 {0.7f, 0.5f}, {0.3f, 0.7f}, {0.7f, 0.7f}, {0.3f, 0.3f},
                                                 {0.7f, 0.3f}}};
/// No reaction drawn is quicker: faster than any person's, and below it presses are anticipation.
constexpr float kFastestReaction = 0.05f;
/// A late slip comes once the line has left the target, or this many real seconds after the
/// reaction when it stays (the press comes late but still on the target).
constexpr float kLateAtMost = 0.3f;
} // namespace

std::string AutoplayOptions::Check() const {
    if (!(reactionDelay >= 0.0f) || !std::isfinite(reactionDelay)) return "the reaction delay must be 0 or more seconds";
    if (!(reactionSpread >= 0.0f) || !std::isfinite(reactionSpread)) return "the reaction spread must be 0 or more seconds";
    if (!(missRate >= 0.0f && missRate <= 1.0f)) return "the miss rate must be between 0 and 1";
    if (!(pressesPerSecond >= 0.0f) || !std::isfinite(pressesPerSecond))
        return "the presses a second must be 0 (no limit) or more";
    if (!(pressInterval >= 0.0f) || !std::isfinite(pressInterval)) return "the press interval must be 0 or more seconds";
    if (!(answerDelay >= 0.0f) || !std::isfinite(answerDelay)) return "the answer delay must be 0 or more seconds";
    for (const AutoplayDeathPlan& d : deaths)
        if (d.level < 1) return "a planned death needs a level from 1";
    return {};
}

void AutoplayBot::Awake() {
    MapShellPlayer* shell = gameObject()->GetComponent<MapShellPlayer>();
    if (!shell) shell = gameObject()->AddComponent<MapShellPlayer>();
    shell_ = shell;
}

void AutoplayBot::ReadBulletPath() {
    if (pathRead_ && pathOf_ == bulletTemplate) return;
    pathRead_ = true;
    pathOf_ = bulletTemplate;
    path_.reset();
    std::string error = "cannot load the bullet \"" + bulletTemplate + "\"";
    if (auto tpl = engine().resources().LoadTemplate(bulletTemplate))
        path_ = AutoplayBulletPath::FromTemplate(*tpl, engine().resources(), error);
    if (!path_) engine::Log::Error("AutoplayBot: " + error);
}

void AutoplayBot::OnDisable() { Release(); }

const AutoplayDeathPlan* AutoplayBot::PlanOfLevel(int level) const {
    for (const AutoplayDeathPlan& d : options.deaths)
        if (d.level == level) return &d;
    return nullptr;
}

void AutoplayBot::ConfigureShell() {
    MapShellPlayer* shell = shell_.Get();
    if (!shell) return;
    shell->answerDelay = options.answerDelay;
    shell->takeFreeOffers = options.takeFreeOffers;
    if (options.collection && !shell->collection) {
        AutoplayCollection* visit = gameObject()->GetComponent<AutoplayCollection>();
        if (!visit) visit = gameObject()->AddComponent<AutoplayCollection>();
        shell->collection = visit;
    }
    if (AutoplayCollection* visit = shell->collection.Get()) visit->answerDelay = options.answerDelay;
    if (options.rewards && !shell->rewards) {
        AutoplayRewards* round = gameObject()->GetComponent<AutoplayRewards>();
        if (!round) round = gameObject()->AddComponent<AutoplayRewards>();
        shell->rewards = round;
    }
    if (AutoplayRewards* round = shell->rewards.Get()) {
        round->answerDelay = options.answerDelay;
        round->after = shell->collection;
    }
    GameManager* gm = GameManager::Instance();
    const AutoplayDeathPlan* plan = gm ? PlanOfLevel(gm->Map()) : nullptr;
    shell->revive = plan && plan->revive;
}

slowshot::RefCharacter* AutoplayBot::Shooter(bool& mayFire) {
    mayFire = false;
    if (slowshot::RefCharacter* rig = shooter.Get()) {
        mayFire = true;
        return rig;
    }
    GameManager* gm = GameManager::Instance();
    slowshot::PlayerController* player = slowshot::PlayerController::Of(gm);
    if (!player) return nullptr;
    int level = gm->Map();
    if (PlanOfLevel(level) && std::find(diedIn_.begin(), diedIn_.end(), level) == diedIn_.end()) {
        // The planned death: hold fire until the enemies have had their way once.
        if (player->isDie) diedIn_.push_back(level);
        return player->refCharacter.Get();
    }
    mayFire = !player->isDie && player->isPlaying && !player->isFinishMap && gm->GetNumberBulletRemain() > 0;
    return player->refCharacter.Get();
}

bool AutoplayBot::AutomaticGun() const {
    if (gunMode) return *gunMode == ModeOfGuns::Auto;
    GameManager* gm = GameManager::Instance();
    return gm && gm->GetDataCurrentGun().modeOfGuns == ModeOfGuns::Auto;
}

std::optional<glm::vec2> AutoplayBot::PressPoint() {
    glm::vec2 screen = glm::vec2(engine().platform().screenSize());
    for (glm::vec2 f : kPressPoints) {
        glm::vec2 p = glm::floor(screen * f);
        if (!engine().ui().Raycast(p)) return p;
    }
    return std::nullopt;
}

void AutoplayBot::Press(bool hold) {
    std::optional<glm::vec2> at = PressPoint();
    if (!at) return; // the screen is covered by UI: nothing to press
    engine::Input& input = engine().platform().input();
    ++presses_;
    if (hold) {
        input.Press(*at);
        holding_ = true;
        heldAt_ = *at;
    } else {
        input.Tap(*at);
    }
}

void AutoplayBot::Release() {
    if (!holding_) return;
    engine().platform().input().Release(heldAt_);
    holding_ = false;
}

bool AutoplayBot::AnswerTutorialStop() {
    // Only a frozen game can be held by a stop: the search runs in those frames alone.
    slowshot::TutorialTrigger* stop =
        time().timeScale == 0.0f ? scene().FindObjectOfType<slowshot::TutorialTrigger>() : nullptr;
    if (!stop || !stop->isTrigger) {
        stopUp_ = 0.0f;
        return false;
    }
    if ((stopUp_ += time().unscaledDeltaTime) < options.answerDelay) return true;
    stopUp_ = 0.0f;
    std::optional<glm::vec2> at = PressPoint();
    if (at) {
        engine().platform().input().Tap(*at);
        ++tutorialTaps_;
    }
    return true;
}

float AutoplayBot::DrawReaction() {
    float r = options.reactionDelay;
    if (options.reactionSpread > 0.0f) {
        // A normal draw (Box-Muller) from the seeded source: the same seed, the same reactions.
        engine::Random& random = engine().random();
        const float u = std::max(random.Value(), 1e-6f), v = random.Value();
        const float z = std::clamp(std::sqrt(-2.0f * std::log(u)) * std::cos(6.2831853f * v), -3.0f, 3.0f);
        r += z * options.reactionSpread;
    }
    return std::max(r, std::min(options.reactionDelay, kFastestReaction));
}

void AutoplayBot::DrawSlip() {
    slipDrawn_ = true;
    slip_ = Slip::None;
    offTarget_ = 0.0f;
    lateDue_ = false;
    if (options.missRate <= 0.0f) return;
    if (options.missRate < 1.0f && engine().random().Value() >= options.missRate) return;
    slip_ = engine().random().Value() < 0.5f ? Slip::Early : Slip::Late;
    slipAfter_ = DrawReaction();
}

bool AutoplayBot::MayPressNow() const {
    // The wait for the bullet holds back presses at what was pressed at, not at the next target,
    // which gets its own reaction.
    if (wait_ > 0.0f && sight_.object.Get() == waitFor_.Get()) return false;
    return options.pressesPerSecond <= 0.0f || sincePress_ >= 1.0f / options.pressesPerSecond;
}

void AutoplayBot::Pressed(bool hold) {
    if (slip_ != Slip::None) ++slips_;
    Press(hold);
    sincePress_ = 0.0f;
    wait_ = options.pressInterval;
    waitFor_ = sight_.object;
    slipDrawn_ = false;
}

void AutoplayBot::Update() {
    ConfigureShell();
    sight_ = {};
    const float real = time().unscaledDeltaTime;
    sincePress_ += real;
    if (AnswerTutorialStop()) {
        onTarget_ = false;
        Release();
        return;
    }
    bool mayFire = false;
    slowshot::RefCharacter* rig = Shooter(mayFire);
    engine::GameObject* laser = rig ? rig->laser.Get() : nullptr;
    engine::SkeletonBone* handle = rig ? rig->handleR.Get() : nullptr;
    // The bullet's reach is read as soon as there is a shooter (the level's player is made while
    // the level loads, its bullet with it), not in the first frame the bot aims.
    if (rig) ReadBulletPath();
    const float dt = time().deltaTime;
    if (wait_ > 0.0f) wait_ -= dt;
    if (options.neverShoot || !mayFire || !laser || !laser->activeInHierarchy() || !handle) {
        onTarget_ = false;
        Release();
        return;
    }
    if (!path_) return;
    glm::vec3 muzzle = laser->transform()->position();
    glm::vec3 along = handle->transform()->right();
    sight_ = line_.Look(engine().physics(), *path_, glm::vec2(muzzle), glm::vec2(along), options.shootHostages);
    if (!slipDrawn_) DrawSlip();
    if (sight_.verdict != AutoplaySight::Verdict::Target) {
        onTarget_ = false;
        Release();
        // Nobody presses, even by a slip, with a hostage under the sight.
        if (sight_.verdict == AutoplaySight::Verdict::Hostage || !MayPressNow()) return;
        if (slip_ == Slip::Late && lateDue_) {
            Pressed(false); // the finger comes down after the sight has moved on
        } else if (slip_ == Slip::Early && (offTarget_ += real) >= slipAfter_) {
            Pressed(false); // the finger comes down before the sight has reached anything
        }
        return;
    }
    if (!onTarget_) {
        onTarget_ = true;
        seen_ = 0.0f;
        reaction_ = DrawReaction();
        // The sight got there before the early slip came: it comes late instead.
        if (slip_ == Slip::Early) slip_ = Slip::Late;
    }
    seen_ += real;
    if (holding_) return; // an automatic gun keeps firing while the line stays on target
    if (seen_ < reaction_ || !MayPressNow()) return;
    if (slip_ == Slip::Late) {
        lateDue_ = true;
        if (seen_ < reaction_ + kLateAtMost) return;
        Pressed(false);
        return;
    }
    Pressed(AutomaticGun());
}

} // namespace slowshot
