#pragma once
// The player as the level lifecycle drives it. The game manager places the player, hands it
// each segment's actions, starts it on the tap and passes the touch area's presses on; the
// character itself (gameplay's PlayerController) lives above the game core and implements
// this, so the core never needs to know how the player runs or fires.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace slowshot {

class LevelPlayer : public engine::Component {
public:
    /// Alive, idle and at the start of no action, as after a fresh placement.
    virtual void PlayerReset() = 0;
    /// The run-in: runs to `target`, then waits there for the tap.
    virtual void SetRunNextMap(glm::vec3 target) = 0;
    /// The actions of the segment just loaded (children of `actionRoot`).
    virtual void SetParrentAction(engine::GameObject* actionRoot) = 0;
    /// Where the player runs after the last action of the segment.
    virtual void SetNextCheckpoint(engine::GameObject* checkpoint) = 0;
    virtual void TapToPlay() = 0;
    /// A press of the touch area: fires once when allowed.
    virtual void DownShoot() = 0;
    /// A hold of the touch area: automatic fire, for automatic guns.
    virtual void EnterShotting() = 0;
    /// Stops following actions (the level ended).
    virtual void SetActionNull() = 0;
    /// What the camera follows (its local position is the camera offset); nullptr: none.
    virtual engine::GameObject* CameraTarget() const = 0;
};

} // namespace slowshot
