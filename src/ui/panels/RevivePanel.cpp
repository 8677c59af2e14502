/*
 * Offers the ways on after a death and hands the level work to the hooks stored on UIManager.
 * Opening the panel counts the death, and that count decides whether the revive or the skip button
 * shows. Restart publishes its work on ActionTranstion directly; revive and skip do so from the
 * reward callback of a video. The callbacks capture nothing and look up the managers again when
 * they run.
 */
#include "ui/panels/RevivePanel.h"

#include "core/GameManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "foundation/RxManager.h"
#include "services/AudioManager.h"
#include "services/analytics/FirebaseManager.h"
#include "ui/panels/UIManager.h"

namespace slowshot {

namespace {
// The level number for the analytics events; 1 when there is no game manager.
int CurrentLevel() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->Map() : 1;
}
// Calling an empty std::function throws, so a hook that is not set gives a warning naming it
// through `what`, and the caller carries on with its next step.
void Call(const std::function<void()>& step, const char* what) {
    if (step) step();
    else engine::Log::Warning(std::string("RevivePanel: the level lifecycle has no ") + what + " yet");
}
} // namespace

void RevivePanel::Awake() {
    if (auto* b = buttonRestart.Get()) b->onClick.AddListener([this] { OnclickButtonRestart(); }, this);
    if (auto* b = buttonRevive.Get()) b->onClick.AddListener([this] { OnclickButtonRevive(); }, this);
    if (auto* b = buttonAdsSkipLevel.Get()) b->onClick.AddListener([this] { OnclickButtonAdsSkipLevel(); }, this);
}

void RevivePanel::OnEnable() {
    if (AudioManager* a = AudioManager::Instance()) a->SetAndPlaySoundOther(audioRevivePanel);
    engine().platform().audio().mixer().TransitionTo(snapOtherSound, 1.0f);
    UIManager* ui = UIManager::Instance();
    int deaths = 1;
    // Asking for the count also adds to it, so it is called once per opening and the result kept.
    // Without a counter, deaths stays at 1.
    if (ui && ui->countDeath) deaths = ui->countDeath();
    else engine::Log::Warning("RevivePanel: the level lifecycle counts no deaths yet");
    // Exactly one of the two video buttons shows. If the limit were 3, deaths 1 and 2 would offer
    // the revive, and from the third on the skip would take its place.
    const bool skip = deaths >= GameManager::NUMBER_DIE_SKIP_VIDEO();
    if (auto* b = buttonRevive.Get()) b->gameObject()->SetActive(!skip);
    if (auto* b = buttonAdsSkipLevel.Get()) b->gameObject()->SetActive(skip);
}

void RevivePanel::OnclickButtonRestart() {
    if (FirebaseManager* f = FirebaseManager::Instance()) f->LogLevelReplay(CurrentLevel());
    RxManager::ActionTranstion.Publish([] {
        UIManager* ui = UIManager::Instance();
        if (!ui) return;
        // The level is restarted before the panels are swapped, so the gameplay panel comes up
        // over the new run.
        Call(ui->restartGame, "RestartGame");
        ui->SetActiveGamePlayPanel(true);
        ui->SetActiveRevivePanel(false);
    });
}

void RevivePanel::OnclickButtonRevive() {
    GameManager* gm = GameManager::Instance();
    // Logged at the click, before the video, so the event counts requests and not completed
    // revives.
    if (FirebaseManager* f = FirebaseManager::Instance()) f->LogLevelRevive(CurrentLevel());
    if (!gm) return;
    gm->ShowVideoReward(
        [] {
            RxManager::ActionTranstion.Publish([] {
                UIManager* ui = UIManager::Instance();
                if (!ui) return;
                // Same order as a restart: the player is put back first, then the panels change.
                Call(ui->playerReSpawn, "PlayerReSpawn");
                ui->SetActiveGamePlayPanel(true);
                ui->SetActiveRevivePanel(false);
            });
        },
        FirebaseManager::RewardFor::Revive);
}

void RevivePanel::OnclickButtonAdsSkipLevel() {
    GameManager* gm = GameManager::Instance();
    if (FirebaseManager* f = FirebaseManager::Instance()) f->LogLevelSkip(CurrentLevel());
    if (!gm) return;
    gm->ShowVideoReward(
        [] {
            RxManager::ActionTranstion.Publish([] {
                UIManager* ui = UIManager::Instance();
                GameManager* g = GameManager::Instance();
                // Both are needed: the manager's object is enabled again and the hook is read from
                // UIManager.
                if (!ui || !g) return;
                // The death left the game manager's object disabled (the level frozen and hidden);
                // its delayed routines (the menu's, the coin count-up) must run again before
                // the level ends. The revive panel stays until the win panel leads to the menu.
                g->gameObject()->SetActive(true);
                Call(ui->actionEndMap, "ActionEndMap");
            });
        },
        FirebaseManager::RewardFor::SkipLevel);
}

} // namespace slowshot
