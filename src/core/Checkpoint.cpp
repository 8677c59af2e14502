/*
 * Drives a level marker from red to green on the player's first entry, then publishes it, closes
 * its trigger and banks the coins.
 */
#include "core/Checkpoint.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "foundation/RxManager.h"

namespace slowshot {

void Checkpoint::SetCheckPointState(bool isCheck) {
    if (engine::GameObject* g = green.Get()) g->SetActive(isCheck);
    if (engine::GameObject* r = red.Get()) r->SetActive(!isCheck);
}

// Starts red whatever state the template was saved in.
void Checkpoint::Start() { SetCheckPointState(false); }

void Checkpoint::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    // The disabled box doubles as the "already reached" flag, so a later entry stops here.
    if (engine::BoxCollider2D* box = boxTrigger.Get(); box && !box->enabled()) return;
    SetCheckPointState(true);
    RxManager::AddCheckPoint.Publish(engine::Ref<Checkpoint>(this));
    if (engine::BoxCollider2D* box = boxTrigger.Get()) box->SetEnabled(false);
    if (GameManager* gm = GameManager::Instance()) gm->AddMoneyCacheInMap();
    if (engine::AudioSource* a = audioSource.Get()) a->Play();
}

} // namespace slowshot
