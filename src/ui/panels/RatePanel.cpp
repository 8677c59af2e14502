/*
 * Runs the rate prompt from one showing to the next. Enabling hides the maybe-later button, starts
 * the routine that returns it and starts the pulse; disabling ends the pulse. Either button closes
 * the panel, the rate button after asking the game manager for the store page.
 */
#include "ui/panels/RatePanel.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace slowshot {

void RatePanel::Awake() {
    if (auto* b = buttonRate.Get()) b->onClick.AddListener([this] { OnclickRate(); }, this);
    if (auto* b = buttonMaybeLate.Get()) b->onClick.AddListener([this] { OnclickMaybeLate(); }, this);
}

void RatePanel::OnEnable() {
    if (auto* b = buttonMaybeLate.Get()) b->gameObject()->SetActive(false);
    StartRoutine(Wait());
    PhongToThuNho(buttonRate.Get());
}

void RatePanel::OnDisable() {
    if (auto* b = buttonRate.Get()) {
        // The pulse loops without end, so it has to be killed here. It can stop at any size, say
        // 1.1, so the scale goes back to 1 for the next showing.
        engine().tweens().KillTarget(b->transform());
        b->transform()->localScale = glm::vec3(1.0f);
    }
}

engine::Routine RatePanel::Wait() {
    co_await engine::WaitForSecondsRealtime(kMaybeLaterDelay);
    if (auto* b = buttonMaybeLate.Get()) b->gameObject()->SetActive(true);
}

void RatePanel::PhongToThuNho(engine::ui::Button* btn) {
    if (!btn) return;
    engine::Transform* t = btn->transform();
    engine::TweenSystem& tweens = engine().tweens();
    engine::Sequence pulse = tweens.CreateSequence();
    pulse.Append(tweens.Scale(t, {1.2f, 1.2f, 1.0f}, 0.5f)).Append(tweens.Scale(t, {1.0f, 1.0f, 1.0f}, 1.0f)).SetLoops(-1);
    // The target is what lets KillTarget in OnDisable find this sequence.
    pulse.SetTarget(t);
}

void RatePanel::OpenStore() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Captures nothing of the panel, which OnclickRate hides right after this call.
    gm->GoToStore([](bool opened) {
        if (!opened) return;
        if (GameManager* m = GameManager::Instance()) m->SetRated();
    });
}

void RatePanel::OnclickRate() {
    OpenStore();
    gameObject()->SetActive(false);
}

void RatePanel::OnclickMaybeLate() { gameObject()->SetActive(false); }

} // namespace slowshot
