/*
 * Disables the sound at Awake, then enables it and zeroes the body's velocity when a collider of
 * an object tagged "Enemy" enters; touches by other objects change nothing.
 */
#include "gameplay/hazards/BreakTrigger.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace slowshot {

void BreakTrigger::Awake() {
    if (engine::AudioSource* a = audioTrigger.Get()) a->SetEnabled(false);
}

void BreakTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Enemy")) return;
    if (engine::AudioSource* a = audioTrigger.Get()) a->SetEnabled(true);
    if (engine::Rigidbody2D* body = rigidbody.Get()) body->SetVelocity({0.0f, 0.0f});
}

} // namespace slowshot
