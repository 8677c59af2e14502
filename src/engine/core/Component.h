#pragma once
// Base of every scene component. Hooks are named after the phase that calls them;
// docs/architecture.md lists their order.
#include <concepts>
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Engine;
struct Time;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    /// The object's transform (kept here: read for nearly every component in every frame).
    Transform* transform() const { return transform_; }
    Scene& scene() const;
    Engine& engine() const;
    Time& time() const;

    bool enabled() const { return enabled_; }
    /// Enables or disables this component, calling OnEnable / OnDisable when its object is active.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    /// The registered type name (set when created from a template or by AddComponent).
    const std::string& TypeName() const;

    /// Starts a routine owned by this component. It runs at once up to its first wait.
    /// It stops, without resuming, when this component's object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    /// The per-frame hooks a type overrides, as bits (kUpdateHook, kLateUpdateHook). The scene
    /// calls each hook only on the components whose type has it: a level holds thousands of
    /// components (every bone is an object) and few of them update. Set by AddComponent<T> and
    /// by the type registry; a component made some other way is called for both.
    static constexpr uint8_t kUpdateHook = 1, kLateUpdateHook = 2;
    template <class T> static constexpr uint8_t HooksOf() {
        static_assert(std::derived_from<T, Component>);
        uint8_t hooks = 0;
        // &T::Update names Component's own hook unless a type on the way overrides it (an
        // override the check may not see, a protected one, counts as one).
        using Hook = void (Component::*)();
        if constexpr (!requires { { &T::Update } -> std::same_as<Hook>; }) hooks |= kUpdateHook;
        if constexpr (!requires { { &T::LateUpdate } -> std::same_as<Hook>; }) hooks |= kLateUpdateHook;
        return hooks;
    }
    void SetHooks(uint8_t hooks) { hooks_ = hooks; }
    uint8_t hooks() const { return hooks_; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr; // the object's, which it keeps for its whole life
    const std::string* typeName_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false; // OnEnable delivered and not yet matched by OnDisable
    bool destroyed_ = false;
    uint8_t hooks_ = kUpdateHook | kLateUpdateHook;
    int updateIndex_ = -1;     // slot in the scene's Update list
    int lateUpdateIndex_ = -1; // slot in the scene's LateUpdate list
};

} // namespace engine
