#include "autoplay/AutoplayTargets.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/enemies/BossController.h"
#include "gameplay/enemies/EnemyBase.h"
#include "gameplay/enemies/EnemyController.h"
#include "gameplay/hazards/ArrawTrigger.h"
#include "gameplay/hazards/BalloonEnemy.h"
#include "gameplay/hazards/DrumTrigger.h"
#include "gameplay/hazards/GunItem.h"
#include "gameplay/hazards/HeavyBreak.h"
#include "gameplay/hazards/Hostage.h"
#include "gameplay/hazards/LaserController.h"
#include "gameplay/hazards/LaserExplosion.h"
#include "gameplay/hazards/Mine.h"
#include "gameplay/hazards/NTN.h"

namespace slowshot {

namespace {

/// Soldiers, the boss, traps and explosives: live until their death flag is set.
template <class T> bool Shootable(const engine::GameObject& g, bool& live) {
    const T* c = g.GetComponent<T>();
    if (!c) return false;
    live = !c->IsDie();
    return true;
}

/// A balloon is worth a shot while the soldier it carries lives (it lets go when he dies).
bool Balloon(const engine::GameObject& g, bool& live) {
    const slowshot::BalloonEnemy* b = g.GetComponent<slowshot::BalloonEnemy>();
    if (!b) return false;
    const slowshot::EnemyController* carried = b->enemy.Get();
    live = carried && !carried->IsDie();
    return true;
}

/// A chandelier's chain: any touch drops the lamp and destroys the chain, so while the chain
/// is there it can be shot.
bool Chandelier(const engine::GameObject& g, bool& live) {
    if (!g.GetComponent<slowshot::HeavyBreak>()) return false;
    live = true;
    return true;
}

/// A level object the bot neither shoots nor spares: present while it is there.
template <class T> bool Present(const engine::GameObject& g, bool& live) {
    if (!g.GetComponent<T>()) return false;
    live = true;
    return true;
}

bool HostageProbe(const engine::GameObject& g, bool& live) {
    const slowshot::Hostage* h = g.GetComponent<slowshot::Hostage>();
    if (!h) return false;
    live = !h->isDie;
    return true;
}

constexpr std::array kKinds{
    AutoplayKind{"Boss", AutoplayRole::Target, &Shootable<slowshot::BossController>},
    AutoplayKind{"Enemy", AutoplayRole::Target, &Shootable<slowshot::EnemyController>},
    AutoplayKind{"Balloon", AutoplayRole::Target, &Balloon},
    AutoplayKind{"Barrel", AutoplayRole::Target, &Shootable<slowshot::NTN>},
    AutoplayKind{"Mine", AutoplayRole::Target, &Shootable<slowshot::Mine>},
    AutoplayKind{"LaserMine", AutoplayRole::Target, &Shootable<slowshot::LaserExplosion>},
    AutoplayKind{"ArrowTrap", AutoplayRole::Target, &Shootable<slowshot::ArrawTrigger>},
    AutoplayKind{"GunPickup", AutoplayRole::Target, &Shootable<slowshot::GunItem>},
    AutoplayKind{"Chandelier", AutoplayRole::Target, &Chandelier},
    AutoplayKind{"Hostage", AutoplayRole::Hostage, &HostageProbe},
    AutoplayKind{"Laser", AutoplayRole::Scenery, &Present<slowshot::LaserController>},
    AutoplayKind{"Drum", AutoplayRole::Scenery, &Present<slowshot::DrumTrigger>},
};

} // namespace

std::span<const AutoplayKind> AutoplayKinds() { return kKinds; }

AutoplayOwner AutoplayKindOf(engine::GameObject& object) {
    AutoplayOwner owner;
    for (const AutoplayKind& k : kKinds) {
        bool live = false;
        if (k.probe(object, live)) {
            owner.kind = &k;
            owner.object = &object;
            owner.live = live;
            return owner;
        }
    }
    return owner;
}

AutoplayOwner FindAutoplayOwner(engine::GameObject* object) {
    for (engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (AutoplayOwner owner = AutoplayKindOf(*t->gameObject())) return owner;
    return {};
}

} // namespace slowshot
