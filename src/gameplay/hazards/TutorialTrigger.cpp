/*
 * Start hooks the zone, Stop freezes game time when its conditions hold, and Update waits for the
 * tap that ends the freeze. They are linked by isTrigger: Stop sets it, and until then Update
 * returns at once.
 */
#include "gameplay/hazards/TutorialTrigger.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "gameplay/enemies/EnemyBase.h"
#include "gameplay/enemies/TriggerEvent.h"

namespace slowshot {

void TutorialTrigger::Start() {
    isTrigger = false;
    engine::Ref<TutorialTrigger> self(this);
    if (TriggerEvent* zone = triggerPlayer.Get())
        zone->triggerEnter = [self](engine::GameObject*) {
            if (TutorialTrigger* t = self.Get()) t->Stop();
        };
}

void TutorialTrigger::Stop() {
    EnemyBase* e = enemy.Get();
    if ((e && e->IsDie()) || isTrigger) return;
    GameManager* gm = GameManager::Instance();
    // Equal counts mean nothing has been fired from this magazine: with 7 of 7 left the stop
    // happens, with 6 of 7 it does not.
    if (!gm || gm->GetNumberBulletRemain() != gm->GetNumberBulletCurrentGun()) return;
    isTrigger = true;
    ShowHint(true);
    // Saved before the zero is written; in the other order the tap would restore a frozen game.
    lastTimeScale = time().timeScale;
    time().timeScale = 0.0f;
}

void TutorialTrigger::Update() {
    if (!isTrigger) return;
    if (!engine().platform().input().GetPointerDown()) return;
    // isTrigger stays set: the stop never fires twice in a level.
    gameObject()->SetActive(false);
    time().timeScale = lastTimeScale;
    ShowHint(false);
}

void TutorialTrigger::ShowHint(bool show) {
    GameManager* gm = GameManager::Instance();
    if (MapPanels* panels = gm ? gm->MapPanelsOrNull() : nullptr) panels->ShowTutorial(show);
}

} // namespace slowshot
