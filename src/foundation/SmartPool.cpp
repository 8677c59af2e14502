/*
 * Routes each request to the one Pool of its template, looked up by the template's address. Spawn
 * and Prewarm make a missing pool on the way. Despawn takes another route: it reads the pool from
 * the instance's PoolIdentify, so the caller needs no template to give an object back.
 */
#include "foundation/SmartPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "foundation/PoolIdentify.h"

namespace slowshot {

engine::GameObject* SmartPool::Spawn(const std::shared_ptr<const engine::Template>& templateObject,
                                     const glm::vec3& position, const glm::quat& rotation) {
    if (!templateObject) {
        engine::Log::Error("SmartPool: Spawn without a template");
        return nullptr;
    }
    // For a new template operator[] inserts an empty entry, which the next line fills through the
    // reference.
    std::shared_ptr<Pool>& pool = pools[templateObject.get()];
    if (!pool) pool = std::make_shared<Pool>(templateObject, DEFAULT_POOL_SIZE, transform());
    return pool->Spawn(position, rotation);
}

void SmartPool::Prewarm(const std::shared_ptr<const engine::Template>& templateObject, size_t count) {
    if (!templateObject) return;
    std::shared_ptr<Pool>& pool = pools[templateObject.get()];
    // The capacity counts only for a new pool: a count of 10 reserves 10, a count of 2 reserves 3.
    if (!pool) pool = std::make_shared<Pool>(templateObject, std::max(count, DEFAULT_POOL_SIZE), transform());
    pool->Prewarm(count);
}

engine::GameObject* SmartPool::SpawnInto(const std::shared_ptr<const engine::Template>& templateObject,
                                         engine::Transform* parent) {
    if (!parent) return nullptr;
    // The instance is already enabled under the pool's container here, so code that runs on
    // enabling does not yet see `parent`.
    engine::GameObject* g = Spawn(templateObject, parent->position(), glm::quat(1, 0, 0, 0));
    if (!g) return nullptr;
    g->transform()->SetParent(parent, false);
    g->transform()->SetAsLastSibling();
    g->transform()->localScale = glm::vec3(1.0f);
    return g;
}

void SmartPool::Despawn(engine::GameObject* instance) {
    if (!instance) return;
    // A missing PoolIdentify and a pool that is gone both fall through to the destruction below.
    if (auto* id = instance->GetComponent<PoolIdentify>())
        if (std::shared_ptr<Pool> pool = id->pool.lock()) {
            pool->Despawn(instance);
            return;
        }
    engine::Log::Error(instance->name() + " is not exist pool. It will be destroyed");
    scene().DestroyImmediate(instance);
}

void SmartPool::ReturnPool(const std::shared_ptr<const engine::Template>& templateObject) {
    // FindPool adds no entry for an unknown template, and a null one matches none, since Spawn and
    // Prewarm refuse it.
    if (Pool* pool = FindPool(templateObject.get())) pool->ReturnPool();
}

Pool* SmartPool::FindPool(const engine::Template* templateObject) const {
    auto it = pools.find(templateObject);
    return it == pools.end() ? nullptr : it->second.get();
}

} // namespace slowshot
