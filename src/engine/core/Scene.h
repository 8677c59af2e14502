#pragma once
// The scene: owns every GameObject, runs the lifecycle hooks and the frame's
// phases. docs/architecture.md documents the phase order.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

class Engine;

/// The frame's phases, in the order Scene::Tick runs them.
enum class FramePhase {
    EarlyUpdate,   // input, finished asynchronous loads
    FixedUpdate,   // physics steps
    Update,        // Start for new components, then Update
    Routines,      // routines waiting for next frame / seconds / predicates
    Animation,     // tweens, skeletal animation
    LateUpdate,    // LateUpdate hooks, then camera follow and other late systems
    Render,        // draw list build and present
    EndOfFrame,    // routines waiting for the end of the frame
    Cleanup,       // deferred Destroy
    Count
};

using SystemId = uint32_t;

class Scene {
public:
    explicit Scene(Engine* engine = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Creates an active object at the root (or under `parent`); it is activated at once.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// Creates an object without activating it; the caller finishes with Activate().
    /// Used by the template loader so all components exist before any Awake.
    GameObject* CreateObjectDeferred(std::string name, Transform* parent = nullptr);
    /// Runs Awake / OnEnable on a deferred tree.
    void Activate(GameObject* root);
    /// Runs Awake on every component of the tree that has not awoken, active or not, parent
    /// first, and enables nothing: a hidden panel made ready before it is first shown (its
    /// listeners added, its clips loaded), so that showing it only enables it.
    void Awaken(GameObject* root);
    /// Template instantiations under way, each inside the Awake of the one before: Instantiate
    /// refuses to nest deeper than Template::kMaxNestedInstantiations.
    int instantiationDepth = 0;

    /// Destroys at the end of the frame, with every child.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    /// Destroys after `delaySeconds` of game time.
    void Destroy(GameObject* object, float delaySeconds);
    /// Destroys now. Raw pointers to the object or its children dangle after this.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    /// Marks an object to survive scene reloads (kept by Clear(true)).
    void DontDestroyOnLoad(GameObject* object);
    /// Destroys every root object (except those kept on load, when `keepPersistent`).
    void Clear(bool keepPersistent);

    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }

    /// First active, enabled component of type T in scene order.
    template <class T> T* FindObjectOfType() const {
        for (GameObject* root : roots_)
            if (T* t = root->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }
    /// Number of components of type T in the scene, active or not.
    template <class T> size_t CountObjectsOfType() const {
        size_t n = 0;
        for (const auto& g : objects_)
            for (const auto& c : g->components())
                if (dynamic_cast<T*>(c.get()) && !g->IsBeingDestroyed()) ++n;
        return n;
    }
    GameObject* Find(const std::string& name) const;

    // Time and routines.
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    RoutineScheduler& routines() { return routines_; }
    /// Where the last seconds of frames spent their time.
    const FrameStats& frameStats() const { return stats_; }
    Engine* engine() const { return engine_; }

    /// Registers an engine system for a phase; systems of one phase run by ascending order.
    /// Its time counts as drawing in the Render phase, animation in the Animation phase,
    /// physics in the FixedUpdate phase and update elsewhere, unless `cost` says otherwise.
    SystemId AddSystem(FramePhase phase, int order, std::function<void()> fn);
    SystemId AddSystem(FramePhase phase, int order, FrameCost cost, std::function<void()> fn);
    void RemoveSystem(SystemId id);

    /// Runs one frame of `unscaledDelta` real seconds.
    void Tick(float unscaledDelta);

    void SendApplicationFocus(bool focused);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    GameObject* NewObject(std::string name, Transform* parent);
    void ActivateTree(GameObject* g);
    void DeactivateTree(GameObject* g);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void DestroyTree(GameObject* g);
    void DestroyComponentNow(Component* c);
    void FlushDestroyed();
    void RunSystems(FramePhase phase);
    void SetRoot(GameObject* g, bool isRoot, int siblingIndex = -1);

    Engine* engine_;
    Time time_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    // The components whose type has the hook, in registration order; holes are null.
    struct HookList {
        std::vector<Component*> items;
        size_t holes = 0;
        void Add(Component* c, int& index);
        void Remove(Component* c, int& index);
        void Compact(int Component::*index);
    };
    HookList updaters_, lateUpdaters_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> startScratch_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    struct TimedDestroy { Ref<GameObject> object; double at; };
    std::vector<TimedDestroy> timedDestroy_;
    // The trees DestroyImmediate walks, kept so that destroying at the end of a level's frame
    // lists nothing anew: one for each level of a destroy made inside a dying object's hook.
    std::array<std::vector<GameObject*>, 4> destroyTrees_;
    size_t destroyDepth_ = 0;
    struct System { SystemId id; FramePhase phase; int order; FrameCost cost; std::function<void()> fn; };
    FrameStats stats_;
    std::vector<System> systems_;
    SystemId nextSystemId_ = 1;
    bool clearing_ = false;
};

} // namespace engine
