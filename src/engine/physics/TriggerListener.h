#pragma once
// Implemented by components that react to triggers. A trigger pair (at least one of the
// two colliders is a trigger, their layers touch, and they are not both static) sends
// these to the enabled components of each collider's object and, when it differs, of the
// object of the body the collider is attached to. `other` is the collider on the other
// side; it is null in OnTriggerExit2D when the other collider has been destroyed.
// Calls come after a physics step, once per step for Stay; listeners may destroy freely.

namespace engine {

class Collider2D;

class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

} // namespace engine
