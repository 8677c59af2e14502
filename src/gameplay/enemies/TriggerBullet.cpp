/*
 * Carries a touch from the relay to the owning character and shows the result if the owner accepts
 * it. Dispatch picks the route by tag, and the owner's triggerEnter receives the object together
 * with an acceptance. Only the acceptance built in OnTriggerBullet leads to ShowHit, so without a
 * listener a touch has no effect.
 */
#include "gameplay/enemies/TriggerBullet.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/SmartPool.h"
#include "gameplay/enemies/TriggerEvent.h"

namespace slowshot {

void TriggerBullet::OnEnable() {
    // Templates are fetched and warmed on the first enable only; later enables just connect the
    // relay again.
    if (!loaded_) {
        loaded_ = true;
        if (!textHeadshot.empty()) label_ = textHeadshot.Get(engine().resources());
        if (!effedtBlood.empty()) blood_ = effedtBlood.Get(engine().resources());
        // The hit box is enabled with its segment, in a load frame: the first hit makes nothing.
        if (SmartPool* pool = SmartPool::Instance()) {
            pool->Prewarm(label_, kWarmHits);
            pool->Prewarm(blood_, kWarmHits);
        }
    }
    TriggerEvent* relay = gameObject()->GetComponent<TriggerEvent>();
    if (!relay) relay = gameObject()->AddComponent<TriggerEvent>();
    // The relay stores this callback, so it holds a reference that is checked at each touch, not a
    // bare pointer.
    engine::Ref<TriggerBullet> self(this);
    relay->triggerEnter = [self](engine::GameObject* other) {
        if (TriggerBullet* box = self.Get()) box->Dispatch(other);
    };
}

void TriggerBullet::Dispatch(engine::GameObject* obj) {
    if (!obj) return;
    if (obj->CompareTag("NTN")) OnTriggerNTN(obj->transform());
    else if (obj->CompareTag("Break")) OnTriggerBreak(obj->transform());
    else OnTriggerBullet(obj);
}

void TriggerBullet::OnTriggerNTN(engine::Transform* ntnTrans) {
    static const Accept nothing = [](engine::Transform*) {};
    if (triggerEnter && ntnTrans) triggerEnter(ntnTrans->gameObject(), nothing);
}

void TriggerBullet::OnTriggerBreak(engine::Transform* ntnTrans) { OnTriggerNTN(ntnTrans); }

void TriggerBullet::OnTriggerBullet(engine::GameObject* obj) {
    if (!triggerEnter) return;
    engine::Ref<TriggerBullet> self(this);
    // The owner decides when to call the acceptance, so both objects are looked up again at that
    // moment.
    engine::Ref<engine::GameObject> hitting(obj);
    triggerEnter(obj, [self, hitting](engine::Transform*) {
        if (TriggerBullet* box = self.Get()) box->ShowHit(hitting.Get());
    });
}

void TriggerBullet::ShowHit(engine::GameObject* hitting) {
    SmartPool* pool = SmartPool::Instance();
    if (!pool) return;
    const glm::vec3 at = transform()->position();
    const glm::quat none(1, 0, 0, 0);
    if (isHeadBox && gameObject()->CompareTag("Enemy") && label_) pool->Spawn(label_, at, none);
    // The label comes before this return, so a head box without a blood effect still shows it.
    if (!blood_) return;
    engine::GameObject* blood = pool->Spawn(blood_, at, none);
    if (!blood || !hitting) return;
    // The spray follows the projectile: its right axis becomes the hitting object's.
    const glm::vec3 r = hitting->transform()->right();
    // Only the turn about z is taken: a right axis of (0, 1) gives 90 degrees. Without a hitting
    // object the spray keeps its unturned pose.
    blood->transform()->SetRotation(glm::angleAxis(std::atan2(r.y, r.x), glm::vec3(0, 0, 1)));
}

} // namespace slowshot
