/*
 * Keeps the objects of a scene, calls their components' hooks and drives the frame. Tick is the
 * spine: it runs the systems phase by phase and, between them, Start, Update, the routines and
 * LateUpdate. Destroy only queues, and FlushDestroyed frees what is queued near the end of the
 * tick, so pointers taken earlier in the frame hold until then unless DestroyImmediate is called.
 * A hook may create, disable or destroy objects while a loop here is under way, which is why flags
 * are set before hooks run and Refs are tested after them.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"

namespace engine {

Scene::Scene(Engine* engine) : engine_(engine) {
    // These are starting capacities, not limits; a larger scene grows the lists.
    updaters_.items.reserve(1024);
    lateUpdaters_.items.reserve(1024);
    pendingStart_.reserve(256);
    startScratch_.reserve(256);
    pendingDestroy_.reserve(64);
    pendingComponentDestroy_.reserve(16);
    timedDestroy_.reserve(64);
    // Every skeleton adds a system; a camera enabled again in a level's frame adds its own.
    systems_.reserve(1024);
    for (std::vector<GameObject*>& tree : destroyTrees_) tree.reserve(64);
}

Scene::~Scene() {
    // Clear runs the destroy hooks while the scene's members still exist. The next line drops what
    // it left, such as a root that a hook created meanwhile.
    Clear(false);
    objects_.clear();
}

GameObject* Scene::NewObject(std::string name, Transform* parent) {
    auto g = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = g.get();
    // The object's slot in objects_, so DestroyImmediate can remove it without a search. It must
    // be kept right whenever objects_ is reordered.
    raw->storageIndex_ = objects_.size();
    objects_.push_back(std::move(g));
    raw->transform_->started_ = true; // a Transform has no hooks to run
    // An object is either in its parent's children_ or in roots_, not in both. Both ends of the
    // parent link are written here, and no hook runs.
    if (parent) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
    } else {
        roots_.push_back(raw);
    }
    return raw;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    GameObject* g = NewObject(std::move(name), parent);
    Activate(g);
    return g;
}

GameObject* Scene::CreateObjectDeferred(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent);
}

void Scene::Activate(GameObject* root) {
    // A root counts as having an active parent; below a parent, the parent's own state is handed
    // down.
    GameObject* p = root->parentObject();
    root->RefreshActive(p ? p->activeInHierarchy_ : true);
}

void Scene::SetRoot(GameObject* g, bool isRoot, int siblingIndex) {
    auto it = std::find(roots_.begin(), roots_.end(), g);
    if (!isRoot) {
        if (it != roots_.end()) roots_.erase(it);
        return;
    }
    // An object that is already a root keeps its place, even if another index is asked for.
    // Otherwise, with three roots, index 1 inserts before the second, while -1 or 3 appends.
    if (it != roots_.end()) return;
    if (siblingIndex < 0 || siblingIndex >= int(roots_.size())) roots_.push_back(g);
    else roots_.insert(roots_.begin() + siblingIndex, g);
}

// --- activation -------------------------------------------------------------

void Scene::ActivateTree(GameObject* g) {
    Ref<GameObject> self(g);
    // Set before the hooks run, so that a hook which deactivates the object clears it again and
    // the tests below notice.
    g->activeInHierarchy_ = true;
    // The size is read anew each time round, so a component added by a hook is reached too. Each
    // component gets its Awake and then its OnEnable before the next one's Awake.
    for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            // Set before the call, so an activation started from inside Awake does not run it a
            // second time.
            c->awoken_ = true;
            c->Awake();
            if (!self || !g->activeInHierarchy_) return; // a hook destroyed or deactivated it
        }
        if (c->enabled_ && !c->enabledNotified_) {
            EnableComponent(c);
            if (!self || !g->activeInHierarchy_) return;
        }
    }
    for (size_t i = 0; i < g->transform_->children_.size(); ++i) {
        GameObject* child = g->transform_->children_[i]->gameObject();
        child->RefreshActive(true);
        if (!self || !g->activeInHierarchy_) return;
    }
}

void Scene::Awaken(GameObject* g) {
    if (!g) return;
    Ref<GameObject> self(g);
    for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (c->destroyed_ || c->awoken_) continue;
        // ActivateTree tests the same flag, so when the object is shown later it skips Awake and
        // goes straight to enabling.
        c->awoken_ = true;
        c->Awake();
        if (!self) return; // a hook destroyed it
    }
    for (size_t i = 0; i < g->transform_->children_.size(); ++i) {
        Awaken(g->transform_->children_[i]->gameObject());
        if (!self) return;
    }
}

void Scene::DeactivateTree(GameObject* g) {
    Ref<GameObject> self(g);
    g->activeInHierarchy_ = false;
    for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        // Only components that were told of being enabled are told of being disabled, which keeps
        // OnEnable and OnDisable in pairs.
        if (c->enabledNotified_) {
            DisableComponent(c);
            if (!self) return;
        }
    }
    // Comes after the OnDisable hooks, so a routine started by one of them is stopped as well.
    routines_.StopAllOn(g);
    for (size_t i = 0; i < g->transform_->children_.size(); ++i) {
        g->transform_->children_[i]->gameObject()->RefreshActive(false);
        if (!self) return;
    }
}

void Scene::EnableComponent(Component* c) {
    if (c->enabledNotified_) return;
    c->enabledNotified_ = true;
    // Start waits for the next pass in Tick. A component switched off and on before then is queued
    // twice; Tick's test of started_ drops the second entry.
    if (!c->started_) pendingStart_.push_back(Ref<Component>(c));
    c->OnEnable();
}

void Scene::DisableComponent(Component* c) {
    if (!c->enabledNotified_) return;
    c->enabledNotified_ = false;
    c->OnDisable();
}

void Scene::HookList::Add(Component* c, int& index) {
    // The index is a field of the component itself, so Remove finds the slot without a search.
    index = int(items.size());
    items.push_back(c);
}

void Scene::HookList::Remove(Component* c, int& index) {
    // An index of -1 means not listed, so removing twice, or removing a component without this
    // hook, does nothing.
    if (index >= 0 && index < int(items.size()) && items[size_t(index)] == c) {
        // The slot is emptied rather than erased because Tick may be walking the list; erasing
        // would shift the later components and make it skip one.
        items[size_t(index)] = nullptr;
        ++holes;
    }
    index = -1;
}

void Scene::HookList::Compact(int Component::*index) {
    // Compacts only with more than 64 holes that are also more than a quarter of the list. With 65
    // holes, 260 slots are left alone (65 * 4 = 260), and 259 are compacted.
    if (holes <= 64 || holes * 4 <= items.size()) return;
    size_t w = 0;
    // The write position never passes the read position, so this works in place and keeps the
    // registration order. Each moved component has its stored index updated, or a later Remove
    // would miss it.
    for (size_t r = 0; r < items.size(); ++r)
        if (Component* c = items[r]) { c->*index = int(w); items[w++] = c; }
    items.resize(w);
    holes = 0;
}

void Scene::RegisterComponent(Component* c) {
    if (c->hooks_ & Component::kUpdateHook) updaters_.Add(c, c->updateIndex_);
    if (c->hooks_ & Component::kLateUpdateHook) lateUpdaters_.Add(c, c->lateUpdateIndex_);
}

void Scene::UnregisterComponent(Component* c) {
    updaters_.Remove(c, c->updateIndex_);
    lateUpdaters_.Remove(c, c->lateUpdateIndex_);
}

// --- destruction ------------------------------------------------------------

void Scene::Destroy(GameObject* object) {
    if (!object || object->pendingDestroy_) return;
    // pendingDestroy_ is set only when destruction begins, so an object can be queued twice. By
    // the second entry its Ref is empty, and the flush skips it.
    pendingDestroy_.push_back(Ref<GameObject>(object));
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0.0f) { Destroy(object); return; }
    // Counted in game time: at time 10 with a delay of 2.5 it falls due at 12.5, and a time scale
    // of zero holds it off.
    timedDestroy_.push_back({Ref<GameObject>(object), time_.time + delaySeconds});
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    pendingComponentDestroy_.push_back(Ref<Component>(component));
}

void Scene::DestroyImmediate(Component* c) {
    if (!c || c->destroyed_) return;
    // Queued components pass through here too, so this refusal also covers Destroy on a Transform.
    if (c == c->gameObject_->transform_) {
        Log::Error("The Transform of '" + c->gameObject_->name() + "' cannot be destroyed; destroy the object");
        return;
    }
    DestroyComponentNow(c);
}

void Scene::DestroyComponentNow(Component* c) {
    Ref<Component> ref(c);
    // Set first, so that a destroy of the same component from its own hooks is ignored.
    c->destroyed_ = true;
    if (c->enabledNotified_) { c->enabledNotified_ = false; c->OnDisable(); }
    // A hook may have freed the whole object and c with it; nothing of c may be touched after
    // that.
    if (!ref) return;
    if (c->awoken_) c->OnDestroy();
    if (!ref) return;
    routines_.StopAllOf(c);
    // The hook lists hold raw pointers, so c must leave them before it is freed.
    UnregisterComponent(c);
    auto& list = c->gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it); // frees c
}

void Scene::DestroyImmediate(GameObject* g) {
    if (!g || g->pendingDestroy_) return;
    // Mark the whole tree first so hooks that destroy parts of it again are ignored. The list
    // is a kept one (a hook may destroy another tree meanwhile: that takes the next one).
    std::vector<GameObject*> deeper;
    struct Depth {
        size_t& depth;
        ~Depth() { --depth; }
    } depth{++destroyDepth_};
    // The outermost destroy takes destroyTrees_[0] and one inside its hooks takes [1]. A fifth
    // level finds no kept list and uses the local one.
    std::vector<GameObject*>& tree = depth.depth <= destroyTrees_.size() ? destroyTrees_[depth.depth - 1] : deeper;
    tree.clear();
    tree.push_back(g);
    // The list grows while it is walked, level by level, so parents stand before their children.
    // Freeing it backwards relies on that.
    for (size_t i = 0; i < tree.size(); ++i) {
        tree[i]->pendingDestroy_ = true;
        for (Transform* child : tree[i]->transform_->children_) tree.push_back(child->gameObject());
    }
    // OnDisable runs through the whole active tree before the first OnDestroy, and nothing is
    // freed until the OnDestroy pass is over, so these hooks can still reach the rest of the tree.
    if (g->activeInHierarchy_) DeactivateTree(g);
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->awoken_ && !c->destroyed_) { c->destroyed_ = true; c->OnDestroy(); }
            c->destroyed_ = true;
        }
    // Unlink the root from its parent or from the roots.
    if (Transform* p = g->transform_->parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), g->transform_), sib.end());
    } else {
        SetRoot(g, false);
    }
    // Free children before parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        // A hook may have moved o out of the dying tree (a pool taking its entry back): unlink
        // it from where it went, so no parent keeps a pointer to it.
        if (o != g) {
            Transform* p = o->transform_->parent_;
            if (!p) SetRoot(o, false);
            else if (!p->gameObject()->pendingDestroy_) std::erase(p->children_, o->transform_);
        }
        // Needed even after DeactivateTree: an OnDestroy hook may have started a routine, and an
        // inactive tree was not deactivated here.
        routines_.StopAllOn(o);
        for (auto& c : o->components_) UnregisterComponent(c.get());
        size_t index = o->storageIndex_;
        // The last object fills the gap. With ten objects and index 3, the one in slot 9 moves to
        // slot 3, its index becomes 3, and the tail is popped.
        if (index != objects_.size() - 1) {
            std::swap(objects_[index], objects_.back());
            objects_[index]->storageIndex_ = index;
        }
        objects_.pop_back(); // frees o and its components
    }
    // Drops the dangling pointers but keeps the capacity for the next destroy.
    tree.clear();
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Clear looks at the flag on roots only, so a child must become a root for the flag to protect
    // it.
    if (object->parentObject()) object->transform_->SetParent(nullptr, true);
    object->dontDestroyOnLoad_ = true;
}

void Scene::Clear(bool keepPersistent) {
    clearing_ = true;
    // Destroying changes roots_, and a hook may destroy another root in the list, so the walk goes
    // over a copy made of Refs.
    std::vector<Ref<GameObject>> doomed;
    for (GameObject* r : roots_)
        if (!keepPersistent || !r->dontDestroyOnLoad_) doomed.emplace_back(r);
    for (auto& ref : doomed)
        if (GameObject* g = ref.Get()) DestroyImmediate(g);
    clearing_ = false;
}

void Scene::FlushDestroyed() {
    if (!timedDestroy_.empty()) {
        for (size_t i = 0; i < timedDestroy_.size();) {
            // The object died earlier by other means. After an erase, i stays put because the next
            // entry has moved into its place.
            if (!timedDestroy_[i].object) { timedDestroy_.erase(timedDestroy_.begin() + long(i)); continue; }
            if (time_.time >= timedDestroy_[i].at) {
                // Joins pendingDestroy_, which is emptied further down, so a due object goes in
                // this same flush.
                Destroy(timedDestroy_[i].object.Get());
                timedDestroy_.erase(timedDestroy_.begin() + long(i));
                continue;
            }
            ++i;
        }
    }
    // The size is read each time, so a component queued by a hook in this loop goes now. One
    // queued later, by a dying object's hook, waits for the next tick.
    for (size_t i = 0; i < pendingComponentDestroy_.size(); ++i)
        if (Component* c = pendingComponentDestroy_[i].Get()) DestroyImmediate(c);
    pendingComponentDestroy_.clear();
    for (size_t i = 0; i < pendingDestroy_.size(); ++i)
        if (GameObject* g = pendingDestroy_[i].Get()) DestroyImmediate(g);
    pendingDestroy_.clear();

    // Done here because Tick's walks over both lists have ended, so indices may change.
    updaters_.Compact(&Component::updateIndex_);
    lateUpdaters_.Compact(&Component::lateUpdateIndex_);
}

GameObject* Scene::Find(const std::string& name) const {
    for (GameObject* r : roots_) {
        if (!r->activeInHierarchy()) continue;
        if (r->name() == name) return r;
        // Depth-first through active children.
        std::vector<const Transform*> stack(r->transform()->children().rbegin(), r->transform()->children().rend());
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            if (!t->gameObject()->activeInHierarchy()) continue;
            if (t->gameObject()->name() == name) return t->gameObject();
            // Pushed in reverse so that the first child is popped first; the match is the first in
            // hierarchy order.
            for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
        }
    }
    return nullptr;
}

// --- frame ------------------------------------------------------------------

SystemId Scene::AddSystem(FramePhase phase, int order, std::function<void()> fn) {
    const FrameCost cost = phase == FramePhase::Render      ? FrameCost::Draw
                           : phase == FramePhase::Animation ? FrameCost::Animation
                           : phase == FramePhase::FixedUpdate ? FrameCost::Physics
                                                               : FrameCost::Update;
    return AddSystem(phase, order, cost, std::move(fn));
}

SystemId Scene::AddSystem(FramePhase phase, int order, FrameCost cost, std::function<void()> fn) {
    SystemId id = nextSystemId_++;
    System s{id, phase, order, cost, std::move(fn)};
    // upper_bound puts a system after those of equal phase and order, so ties run in the order
    // they were added.
    auto it = std::upper_bound(systems_.begin(), systems_.end(), s, [](const System& a, const System& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    systems_.insert(it, std::move(s));
    return id;
}

void Scene::RemoveSystem(SystemId id) {
    for (System& s : systems_)
        if (s.id == id) s.fn = nullptr; // erased in Cleanup; safe while systems run
}

void Scene::RunSystems(FramePhase phase) {
    // One timer for each run of systems of one cost, not one per system: every skeleton has
    // its own, and reading the clock twice for each was a cost of its own.
    std::optional<FrameCostTimer> timer;
    FrameCost timing = FrameCost::Update;
    for (size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].phase == phase && systems_[i].fn) {
            // Neighbours of equal cost share a timer: costs Update, Update, Draw take two timers.
            if (!timer || timing != systems_[i].cost) {
                timer.reset();
                timing = systems_[i].cost;
                timer.emplace(stats_, timing);
            }
            systems_[i].fn();
        }
}

void Scene::Tick(float unscaledDelta) {
    if (unscaledDelta < 0.0f) unscaledDelta = 0.0f;
    ++time_.frameCount;
    time_.unscaledDeltaTime = unscaledDelta;
    time_.realtimeSinceStartup += unscaledDelta;
    // The cap comes before the scale: a 0.5 s frame with a maximum of 0.1 and a scale of 2
    // advances game time by 0.2, while real time advances by 0.5. A negative scale counts as zero,
    // so game time does not run backwards.
    time_.deltaTime = std::min(unscaledDelta, time_.maximumDeltaTime) * std::max(time_.timeScale, 0.0f);
    time_.time += time_.deltaTime;
    stats_.BeginFrame(FrameStats::Clock::now());

    RunSystems(FramePhase::EarlyUpdate);
    RunSystems(FramePhase::FixedUpdate);

    // Start runs before a component's first Update.
    std::optional<FrameCostTimer> updates(std::in_place, stats_, FrameCost::Update);
    // Swapped out so that a component enabled by a Start hook is queued for the next tick instead
    // of growing the list being walked.
    startScratch_.swap(pendingStart_);
    pendingStart_.clear();
    for (Ref<Component>& ref : startScratch_) {
        Component* c = ref.Get();
        if (!c || c->started_) continue;
        if (!c->IsActiveAndEnabled()) continue; // re-queued by its next OnEnable
        c->started_ = true;
        c->Start();
    }
    startScratch_.clear();

    // The count is fixed first, so components registered during this pass are left out, and
    // indexing survives a reallocation of the list.
    const size_t count = updaters_.items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updaters_.items[i];
        // Null is a hole left by Remove. started_ holds back a component that was enabled after
        // the Start pass; its first Update comes after its Start in a later tick.
        if (c && c->started_ && c->enabledNotified_) c->Update();
    }
    // Ended before the systems run, because RunSystems times them itself and the time would count
    // twice.
    updates.reset();
    RunSystems(FramePhase::Update);

    updates.emplace(stats_, FrameCost::Update);
    routines_.RunFramePhase(time_);
    updates.reset();
    RunSystems(FramePhase::Routines);
    RunSystems(FramePhase::Animation);

    updates.emplace(stats_, FrameCost::Update);
    const size_t lateCount = lateUpdaters_.items.size();
    for (size_t i = 0; i < lateCount; ++i) {
        Component* c = lateUpdaters_.items[i];
        if (c && c->started_ && c->enabledNotified_) c->LateUpdate();
    }
    updates.reset();
    RunSystems(FramePhase::LateUpdate);
    RunSystems(FramePhase::Render);

    updates.emplace(stats_, FrameCost::Update);
    // Runs before the flush, so objects queued for destruction this frame still exist for these
    // routines.
    routines_.RunEndOfFramePhase(time_);
    updates.reset();
    RunSystems(FramePhase::EndOfFrame);

    updates.emplace(stats_, FrameCost::Update);
    FlushDestroyed();
    updates.reset();
    RunSystems(FramePhase::Cleanup);
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [](const System& s) { return !s.fn; }),
                   systems_.end());
    stats_.EndFrame(FrameStats::Clock::now());
}

// --- application events -----------------------------------------------------

namespace {
template <class F> void ForEachComponent(const std::vector<GameObject*>& roots, F&& f) {
    // All targets are gathered before the first call, since a handler may change the tree. Refs
    // and the second check skip those destroyed or disabled by an earlier handler.
    std::vector<Ref<Component>> all;
    for (GameObject* r : roots) {
        std::vector<Component*> list;
        r->GetComponentsInChildren<Component>(list, false);
        for (Component* c : list) all.emplace_back(c);
    }
    for (auto& ref : all)
        if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) f(c);
}
} // namespace

void Scene::SendApplicationFocus(bool focused) { ForEachComponent(roots_, [&](Component* c) { c->OnApplicationFocus(focused); }); }
void Scene::SendApplicationPause(bool paused) { ForEachComponent(roots_, [&](Component* c) { c->OnApplicationPause(paused); }); }
void Scene::SendApplicationQuit() { ForEachComponent(roots_, [](Component* c) { c->OnApplicationQuit(); }); }

} // namespace engine
