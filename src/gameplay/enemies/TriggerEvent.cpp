/*
 * Reduces each physics trigger callback to the touching collider's GameObject and hands it to the
 * matching relay method, passing null on when there is no collider.
 */
#include "gameplay/enemies/TriggerEvent.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace slowshot {

namespace {
engine::GameObject* ObjectOf(engine::Collider2D* c) { return c ? c->gameObject() : nullptr; }
} // namespace

void TriggerEvent::OnTriggerEnter2D(engine::Collider2D* other) { OnEnter(ObjectOf(other)); }
void TriggerEvent::OnTriggerStay2D(engine::Collider2D* other) { OnStay(ObjectOf(other)); }
void TriggerEvent::OnTriggerExit2D(engine::Collider2D* other) { OnExit(ObjectOf(other)); }

} // namespace slowshot
