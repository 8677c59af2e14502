/*
 * Ties a character's hit boxes to its death and the loss of the level. OnEnable gives each box of
 * the rig a handler; the first hit that counts runs HostageDie, then FalseLevel, whose routine
 * waits before failing. The boxes share isDie, so later hits on any of them do nothing.
 */
#include "gameplay/hazards/Hostage.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/RxManager.h"
#include "gameplay/enemies/TriggerBullet.h"
#include "gameplay/hazards/OwnRelay.h"
#include "gameplay/player/RefCharacter.h"

namespace slowshot {

void Hostage::OnEnable() {
    RefCharacter* rig = refCharacter.Get();
    if (!rig) return;
    engine::Ref<Hostage> self(this);
    for (const auto& ref : rig->listTriggerBullet) {
        TriggerBullet* box = ref.Get();
        if (!box) continue;
        box->triggerEnter = [self](engine::GameObject* hitting, const TriggerBullet::Accept& accept) {
            Hostage* h = self.Get();
            if (!h || h->isDie || !hitting) return;
            if (!IsProjectileOrBlast(hitting) && !hitting->CompareTag("Break")) return;
            // Comes before accept because it sets isDie: a hit raised from inside accept is then
            // ignored.
            h->HostageDie();
            if (accept) accept(h->transform());
            h->FalseLevel();
        };
    }
}

void Hostage::HostageDie() {
    isDie = true;
    if (RefCharacter* rig = refCharacter.Get()) rig->Die();
    if (!audioDie.empty()) RxManager::playAudioE.Publish(audioDie);
}

void Hostage::FalseLevel() { StartRoutine(FailLater()); }

engine::Routine Hostage::FailLater() {
    co_await engine::WaitForSeconds(kFailDelay);
    // Looked up after the wait, so a failMap set in the meantime still counts.
    if (failMap) failMap();
    else if (GameManager* game = scene().FindObjectOfType<GameManager>()) game->FailMap();
    else engine::Log::Warning("Hostage \"" + gameObject()->name() + "\" died but no level is listening");
}

} // namespace slowshot
