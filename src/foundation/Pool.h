#pragma once
// A pool of clones of one template: despawned instances wait, inactive, on a stack
// and are reused before any new clone is made. Clones are made one at a time when none is
// free, or ahead of need by Prewarm (while a level loads), and named after the template with a two-digit serial (Bullet_00, Bullet_01 ... Bullet_10).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace slowshot {

class Pool : public std::enable_shared_from_this<Pool> {
public:
    /// Makes the container "<template name>_pool" under `owner` (the SmartPool object).
    /// `capacity` reserves the stack; no instance is made until a spawn or Prewarm.
    Pool(std::shared_ptr<const engine::Template> templateObject, size_t capacity, engine::Transform* owner);

    /// A live instance, enabled, at the world `position` and `rotation`, child of the container.
    engine::GameObject* Spawn(const glm::vec3& position, const glm::quat& rotation);
    /// Makes clones until the pool has made `count` (each awoken once, then kept inactive):
    /// called while a level loads, so that the first spawns of a level build nothing.
    void Prewarm(size_t count);
    /// Disables the instance and keeps it for reuse. An instance already despawned is left alone.
    void Despawn(engine::GameObject* instance);
    /// Despawns every active instance under the container.
    void ReturnPool();

    int nextId = 0;
    std::string type; // a free label
    std::vector<engine::Ref<engine::GameObject>> inactive; // a stack: back is the top
    engine::Ref<engine::Transform> container;
    std::shared_ptr<const engine::Template> templateObject;

    /// Serial suffix of the n-th clone: "_00" ... "_09", "_10", "_11" ...
    static std::string CloneName(const std::string& templateName, int n);

private:
    engine::Transform* Container();
    engine::GameObject* MakeClone(const glm::vec3& position, const glm::quat& rotation);
    engine::Ref<engine::Transform> owner_;
};

} // namespace slowshot
