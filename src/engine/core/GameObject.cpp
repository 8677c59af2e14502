/*
 * Builds scene objects and carries out their activation and component attachment. The object owns
 * its components, while the scene runs the tree-wide activation and the enabling of components. An
 * object's effective state is its own flag combined with its parent's.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// The Transform is wired by hand instead of through Attach, so it is the first component and
// transform_ is set before Attach copies it into later ones.
GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->transform_ = t.get();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0-31; kept " +
                   std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    // An object awaiting destruction only records the flag; no activation or deactivation is
    // started for it.
    if (active == activeSelf_ || pendingDestroy_) {
        activeSelf_ = active;
        return;
    }
    activeSelf_ = active;
    GameObject* p = parentObject();
    bool parentActive = p ? p->activeInHierarchy_ : true;
    RefreshActive(parentActive);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    // Switching on a child of an inactive parent ends here, since its effective state is still
    // false.
    if (now == activeInHierarchy_) return;
    if (now) scene_->ActivateTree(this);
    else scene_->DeactivateTree(this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, const std::string* typeName) {
    Component* raw = component.get();
    Attach(std::move(component), typeName);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c, const std::string* typeName) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    if (typeName) raw->typeName_ = typeName;
    components_.push_back(std::move(c));
    scene_->RegisterComponent(raw);
    if (activeInHierarchy_) {
        // Awake runs arbitrary component code that may destroy this component or deactivate the
        // object, so the reference and both flags are checked again before enabling.
        Ref<Component> ref(raw);
        if (!raw->awoken_) { raw->awoken_ = true; raw->Awake(); }
        if (ref && raw->enabled_ && activeInHierarchy_) scene_->EnableComponent(raw);
    }
}

} // namespace engine
