#pragma once
// One strike of a projectile or a blast: a projectile's flight, from being enabled to being
// removed, or one detonation of a blast. A character takes a strike once, however many of
// its hit boxes the strike touches: a shot's line cast may cross head and body in one frame
// or over consecutive frames, and a blast reaches the relay of every box in its radius.
// Bullet and Explosion put one on their object and begin a new strike for each flight and
// each detonation (pooled objects come back as new strikes). A hitting object without one
// (a laser segment, a falling part) is a new strike at every touch.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace slowshot {

class Strike : public engine::Component {
public:
    /// Whether `hitting` reaches `character` for the first time in its current strike;
    /// records it. Always true when `hitting` carries no Strike.
    static bool FirstReach(engine::GameObject* hitting, const engine::Component& character);
    /// The object's Strike, added when missing.
    static Strike* Of(engine::GameObject* object);

    /// A new flight or detonation: nobody has been reached yet.
    void Begin() { reached_.clear(); }
    /// True the first time `character` is reached in this strike.
    bool Reach(const engine::Component& character);

    Strike() { reached_.reserve(kExpectedCharacters); }

private:
    /// A blast rarely reaches more characters than this; reserving keeps strikes from allocating.
    static constexpr size_t kExpectedCharacters = 8;
    std::vector<engine::Ref<engine::Component>> reached_;
};

} // namespace slowshot
