#include "foundation/Pool.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/PoolIdentify.h"

namespace slowshot {

Pool::Pool(std::shared_ptr<const engine::Template> tpl, size_t capacity, engine::Transform* owner)
    : templateObject(std::move(tpl)), owner_(owner) {
    inactive.reserve(capacity);
    Container();
}

engine::Transform* Pool::Container() {
    if (engine::Transform* c = container.Get()) return c;
    // Made on construction; made again only if something destroyed it.
    engine::Scene& scene = engine::Engine::Current()->scene();
    engine::GameObject* g = scene.CreateObject(templateObject->root().name + "_pool", owner_.Get());
    container = g->transform();
    return g->transform();
}

std::string Pool::CloneName(const std::string& templateName, int n) {
    return templateName + (n > 9 ? "_" : "_0") + std::to_string(n);
}

engine::GameObject* Pool::Spawn(const glm::vec3& position, const glm::quat& rotation) {
    engine::GameObject* instance = nullptr;
    while (!inactive.empty() && !instance) { // destroyed entries are skipped
        instance = inactive.back().Get();
        inactive.pop_back();
        if (instance && instance->IsBeingDestroyed()) instance = nullptr;
    }
    if (instance) {
        if (auto* id = instance->GetComponent<PoolIdentify>()) id->despawned = false;
    } else {
        instance = MakeClone(position, rotation);
        if (!instance) return nullptr;
    }
    instance->transform()->SetPosition(position);
    instance->transform()->SetRotation(rotation);
    instance->SetActive(true);
    return instance;
}

engine::GameObject* Pool::MakeClone(const glm::vec3& position, const glm::quat& rotation) {
    engine::Engine& e = *engine::Engine::Current();
    engine::GameObject* instance = e.Instantiate(*templateObject, Container(), position, rotation);
    if (!instance) return nullptr; // refused and logged (a template that places itself)
    instance->SetName(CloneName(templateObject->root().name, nextId++));
    auto* id = instance->GetComponent<PoolIdentify>();
    if (id) engine::Log::Info("PoolIdentify exist in object: " + instance->name());
    else id = instance->AddComponent<PoolIdentify>();
    id->pool = weak_from_this();
    id->despawned = false;
    return instance;
}

void Pool::Prewarm(size_t count) {
    if (inactive.capacity() < count) inactive.reserve(count);
    engine::Transform* c = Container();
    // All made live before any is put back, as that many spawns in a row would have them:
    // what each starts when enabled (its timed return's routine) is then made that many times
    // too, and recycled for the level's spawns.
    std::vector<engine::Ref<engine::GameObject>> made; // a clone's waking may destroy another
    while (size_t(nextId) < count) {
        engine::GameObject* instance = MakeClone(c->position(), glm::quat(1, 0, 0, 0));
        if (!instance) break;
        made.emplace_back(instance);
    }
    for (const engine::Ref<engine::GameObject>& instance : made)
        if (engine::GameObject* g = instance.Get()) Despawn(g);
}

void Pool::Despawn(engine::GameObject* instance) {
    if (!instance) return;
    auto* id = instance->GetComponent<PoolIdentify>();
    if (id && id->despawned) return;
    if (id) id->despawned = true;
    instance->SetActive(false);
    inactive.emplace_back(instance);
    instance->transform()->SetParent(Container(), false);
}

void Pool::ReturnPool() {
    engine::Transform* c = container.Get();
    if (!c) return;
    std::vector<engine::Transform*> children = c->children(); // despawning re-parents
    for (engine::Transform* child : children)
        if (child->gameObject()->activeSelf()) Despawn(child->gameObject());
}

} // namespace slowshot
