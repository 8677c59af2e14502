#pragma once
// A falling part of a heavy object: when it lands on an enemy it plays its sound (kept
// disabled until then) and loses its fall speed on him. It stays under physics, so it settles
// on his body and the ground as he collapses: frozen where it first touched him it would hang
// in the air once he fell.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/TriggerListener.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/audio/AudioSource.h"

namespace engine {
class AudioSource;
class Rigidbody2D;
} // namespace engine

namespace slowshot {

class BreakTrigger : public engine::Component, public engine::ITriggerListener {
public:
    engine::Ref<engine::AudioSource> audioTrigger;
    engine::Ref<engine::Rigidbody2D> rigidbody;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    static void Reflect(engine::TypeBuilder<BreakTrigger>& t) {
        t.Field("audioTrigger", &BreakTrigger::audioTrigger).Field("rigidbody", &BreakTrigger::rigidbody);
    }
};

} // namespace slowshot
