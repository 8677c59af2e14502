#pragma once
// A gun pickup: shows gun `gunId` on its mounts (one two-handed gun, or a pair of
// one-handed ones); the player's projectile takes it, once, and the player changes to that
// gun when the current animation completes. Enemy projectiles and blasts pass it by.
// Taking it hands the gun to the level's player (the game manager's), whose ChangeGun swaps
// it in at the next animation completion; `changeGun`, when set, goes there instead. Built
// with its segment (a load frame), it has that player make its copy of the gun then
// (PlayerController::PrepareGun), so that neither the take nor the swap builds anything.
#include <functional>

#include "engine/core/Reflection.h"
#include "gameplay/enemies/EnemyBase.h"
#include "engine/core/Transform.h"

namespace engine {
class Transform;
}

namespace slowshot {

class GunItem : public EnemyBase {
public:
    static constexpr int kDefaultGun = 5;
    int gunId = kDefaultGun;
    engine::Ref<engine::Transform> gun2Hand;
    engine::Ref<engine::Transform> gun1;
    engine::Ref<engine::Transform> gun2;
    /// Replaces the hand-over to the player when set.
    std::function<void(int gunId)> changeGun;

    void Awake() override;
    void Start() override;

    static void Reflect(engine::TypeBuilder<GunItem>& t) {
        t.Field("gunId", &GunItem::gunId)
            .Field("gun2Hand", &GunItem::gun2Hand)
            .Field("gun1", &GunItem::gun1)
            .Field("gun2", &GunItem::gun2)
            .Needs(&GunItem::Needs);
    }
    /// The gun it shows, parsed with the segment that places it.
    static void Needs(const nlohmann::json& fields, engine::ResourceNeeds& needs);

private:
    void Take(engine::GameObject* other);
};

} // namespace slowshot
