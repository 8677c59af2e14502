/*
 * Shows the panel for the game seconds published on RxManager::ActiveInvisiblePanel, then hides
 * it.
 */
#include "ui/panels/InvisiblePanel.h"

#include "engine/core/GameObject.h"
#include "foundation/RxManager.h"

namespace slowshot {

void InvisiblePanel::Awake() {
    RxManager::ActiveInvisiblePanel.Subscribe([this](float t) { Block(t); }).AddTo(this);
}

void InvisiblePanel::Block(float seconds) {
    // Must come before the routine starts, since routines of an inactive object stop.
    gameObject()->SetActive(true);
    StartRoutine(HideAfter(seconds));
}

engine::Routine InvisiblePanel::HideAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    gameObject()->SetActive(false);
}

} // namespace slowshot
