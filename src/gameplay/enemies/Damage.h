#pragma once
// How many hit points a projectile or a blast takes from a boss per accepted hit.
// Soldiers, the player and hostages ignore it: one accepted hit kills them.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace slowshot {

class Damage : public engine::Component {
public:
    int damage = 1;

    static void Reflect(engine::TypeBuilder<Damage>& t) { t.Field("damage", &Damage::damage); }
};

} // namespace slowshot
