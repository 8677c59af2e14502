#pragma once
// Pools of frequently made objects (bullets, hit effects, labels, list entries), one
// pool per template, made on the template's first spawn (or its Prewarm) and kept for the
// whole run.
#include <memory>
#include <unordered_map>

#include "foundation/Pool.h"
#include "foundation/SingletonDontDestroy.h"

namespace slowshot {

class SmartPool : public SingletonDontDestroy<SmartPool> {
public:
    static constexpr size_t DEFAULT_POOL_SIZE = 3;

    /// An instance of the template at a world pose, reused when one is free.
    /// nullptr (and a logged error) when no template is given.
    engine::GameObject* Spawn(const std::shared_ptr<const engine::Template>& templateObject,
                              const glm::vec3& position, const glm::quat& rotation);
    /// An instance of the template as the last child of `parent` (a UI list, a grid), at
    /// unit scale; nullptr without a template or a parent.
    engine::GameObject* SpawnInto(const std::shared_ptr<const engine::Template>& templateObject,
                                  engine::Transform* parent);
    /// Makes the template's pool and `count` instances of it, inactive, now (while a level
    /// loads), so that its first spawns in the level make nothing. Nothing without a template.
    void Prewarm(const std::shared_ptr<const engine::Template>& templateObject, size_t count = DEFAULT_POOL_SIZE);
    /// Returns an instance to its pool; an object no pool made is destroyed at once.
    void Despawn(engine::GameObject* instance);
    /// Despawns every active instance of the template's pool, if it has one.
    void ReturnPool(const std::shared_ptr<const engine::Template>& templateObject);

    /// The template's pool, or nullptr before its first spawn.
    Pool* FindPool(const engine::Template* templateObject) const;

private:
    std::unordered_map<const engine::Template*, std::shared_ptr<Pool>> pools;
};

} // namespace slowshot
