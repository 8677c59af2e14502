#pragma once
// The hit relay of an object that can be shot or blown up. It turns the trigger callbacks
// of its own collider into three replaceable callbacks, and projectiles and blasts call
// OnEnter on it directly with their own object. One listener per callback: assigning a
// callback replaces the one before it (owners reassign theirs each time they are enabled).
#include <functional>

#include "engine/core/Component.h"
#include "engine/physics/TriggerListener.h"

namespace engine {
class GameObject;
}

namespace slowshot {

class TriggerEvent : public engine::Component, public engine::ITriggerListener {
public:
    /// Takes the object that touched; null in an exit when that object is already gone.
    using Callback = std::function<void(engine::GameObject* other)>;

    Callback triggerEnter;
    Callback triggerStay;
    Callback triggerExit;

    void OnEnter(engine::GameObject* other) { if (triggerEnter) triggerEnter(other); }
    void OnStay(engine::GameObject* other) { if (triggerStay) triggerStay(other); }
    void OnExit(engine::GameObject* other) { if (triggerExit) triggerExit(other); }

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
};

} // namespace slowshot
