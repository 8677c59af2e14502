/*
 * Ties each component class of the gameplay rigs to the text name by which templates ask for it.
 * It only fills the registry it is given, so it has to run before a template that uses these names
 * is built.
 */
#include "gameplay/RigTypes.h"

#include "gameplay/enemies/Bullet.h"
#include "gameplay/enemies/BulletPlayer.h"
#include "gameplay/enemies/Damage.h"
#include "gameplay/enemies/MuzzleFlash.h"
#include "gameplay/enemies/ParticleBurst.h"
#include "gameplay/enemies/TextHeadShot.h"
#include "gameplay/enemies/TriggerBullet.h"
#include "gameplay/enemies/TriggerEvent.h"
#include "gameplay/player/GunController.h"
#include "gameplay/player/RefCharacter.h"

namespace slowshot {

// The strings are part of the template data: when a class is renamed, its string must stay, or
// templates holding the old name no longer match.
void RegisterGameplayRigTypes(engine::TypeRegistry& types) {
    // Projectiles and hits (gameplay/enemies).
    types.Add<TriggerEvent>("TriggerEvent");
    types.Add<Bullet>("Bullet");
    types.Add<BulletPlayer>("BulletPlayer");
    types.Add<TriggerBullet>("TriggerBullet");
    types.Add<Damage>("Damage");
    types.Add<TextHeadShot>("TextHeadShot");
    // Hit and gun effects.
    types.Add<ParticleBurst>("ParticleBurst");
    types.Add<MuzzleFlash>("MuzzleFlash");
    // The character rig (gameplay/player).
    types.Add<RefCharacter>("RefCharacter");
    types.Add<GunController>("GunController");
}

} // namespace slowshot
