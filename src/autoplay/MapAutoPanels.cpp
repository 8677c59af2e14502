/*
 * Stands in for the game's panels: requests are counted, and with autoPlay an answer is put in
 * pending_, which Update carries out on the GameManager once the delay has passed. Offers are the
 * exception and are left at once.
 */
#include "autoplay/MapAutoPanels.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"

namespace slowshot {

// There is a single slot: a newer request replaces the waiting answer and starts the delay afresh.
void MapAutoPanels::Schedule(Answer a) {
    if (!autoPlay) return;
    pending_ = a;
    wait_ = answerDelay;
}

void MapAutoPanels::SetActiveMainMenuPanel(bool active) {
    if (!active) return;
    ++mainMenus;
    Schedule(Answer::Play);
}

void MapAutoPanels::ShowTapToPlay() {
    ++tapPrompts;
    Schedule(Answer::Tap);
}

void MapAutoPanels::SetActiveRevivePanel(bool active) {
    if (!active) return;
    ++revivePanels;
    Schedule(Answer::Revive);
}

void MapAutoPanels::SetActiveWinPanel(bool active) {
    if (!active) return;
    ++winPanels;
    if (GameManager* gm = GameManager::Instance()) mapWhenWinShown = gm->Map();
    Schedule(Answer::LeaveWin);
}

void MapAutoPanels::ShowOffer(MapOffer offer) {
    offers.push_back(offer);
    // Leaving the offer at once, as its exit button does.
    if (autoPlay)
        if (GameManager* gm = GameManager::Instance()) gm->ActionEndMap();
}

void MapAutoPanels::Update() {
    if (pending_ == Answer::None) return;
    // Unscaled time, so slow motion or a stopped time scale does not hold up the answer.
    wait_ -= time().unscaledDeltaTime;
    if (wait_ > 0.0f) return;
    Answer a = pending_;
    // Cleared before the switch, because LeaveWin schedules Play from inside it and a later clear
    // would wipe that out.
    pending_ = Answer::None;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    switch (a) {
    case Answer::Tap: gm->TabToPlay(); break;
    case Answer::Play:
        if (gm->CheckCanLoadMap()) {
            SetActiveGamePlayPanel(true); // as the menu's play button opens the HUD
            gm->LoadMap();
        }
        break;
    case Answer::Revive: gm->PlayerReSpawn(); break;
    case Answer::LeaveWin:
        // The win panel's next button: the level is gone, back to the menu, which plays on.
        gm->DestroyMapCurrent();
        SetActiveMainMenuPanel(true);
        break;
    case Answer::None: break;
    }
}

void MapAutoPanels::SetActiveGamePlayPanel(bool active) {
    // Only going from hidden to shown refills the magazine; a repeated true leaves the bullets
    // alone.
    if (active && !gamePlayPanel)
        if (GameManager* gm = GameManager::Instance()) gm->ResetNumberBulletRemain();
    gamePlayPanel = active;
}

} // namespace slowshot
