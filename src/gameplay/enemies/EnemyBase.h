#pragma once
// Base of every shootable level object (enemy soldier, boss, arrow trap, gun pickup,
// laser mine, mine, explosive barrel). The slow-motion entries of the actions list
// enemies through it and read only whether they are dead.
#include "engine/core/Component.h"

namespace slowshot {

class EnemyBase : public engine::Component {
public:
    /// True once the object has died (or, for traps and explosives, gone off).
    bool IsDie() const { return isDie; }

protected:
    EnemyBase() = default;
    /// Set by the object itself when it dies; nothing resets it.
    bool isDie = false;
};

} // namespace slowshot
