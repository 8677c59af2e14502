/*
 * Keeps the mask's starting width from Awake, then sets the mask to that width times the progress
 * held within 0-1: 200 at 0.25 becomes 50.
 */
#include "ui/panels/BossHealthBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace slowshot {

void BossHealthBar::Awake() {
    if (engine::ui::RectTransform* r = imageProgressMask.Get()) maxFill = r->sizeDelta.x;
}

void BossHealthBar::SetProgress(float progress) {
    gameObject()->SetActive(true);
    if (engine::ui::RectTransform* r = imageProgressMask.Get()) r->sizeDelta.x = maxFill * std::clamp(progress, 0.0f, 1.0f);
}

} // namespace slowshot
