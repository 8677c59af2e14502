/*
 * Connects a component to its scene: it reaches the scene, engine and time through its object, and
 * passes enabling and routines on to the scene. The first three accessors need an attached object,
 * while the methods below them check for one.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Scene& Component::scene() const { return gameObject_->scene(); }
Engine& Component::engine() const { return *gameObject_->scene().engine(); }
Time& Component::time() const { return gameObject_->scene().time(); }

const std::string& Component::TypeName() const {
    static const std::string unnamed = "Component";
    return typeName_ ? *typeName_ : unnamed;
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // Stored before the activity check, so a change made on an inactive object is remembered
    // without notifying the scene.
    enabled_ = enabled;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
    if (enabled) scene().EnableComponent(this);
    else scene().DisableComponent(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
        Log::Warning("Routine not started: '" + (gameObject_ ? gameObject_->name() : std::string("?")) +
                     "' is inactive");
        // The empty handle tells the caller that nothing was started; the routine is dropped.
        return {};
    }
    return scene().routines().Start(this, std::move(routine), scene().time());
}

void Component::StopRoutine(RoutineHandle handle) {
    if (gameObject_) scene().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (gameObject_) scene().routines().StopAllOf(this);
}

} // namespace engine
