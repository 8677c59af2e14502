/*
 * Enters the component classes of the hazards into the engine's type registry, each under a string
 * name. It holds no state of its own and changes only the registry it is handed.
 */
#include "gameplay/hazards/HazardTypes.h"

#include "gameplay/enemies/BossController.h"
#include "gameplay/hazards/ArrawTrigger.h"
#include "gameplay/hazards/BlastFlash.h"
#include "gameplay/hazards/Blink.h"
#include "gameplay/hazards/BalloonEnemy.h"
#include "gameplay/hazards/BreakTrigger.h"
#include "gameplay/hazards/DrumTrigger.h"
#include "gameplay/hazards/Explosion.h"
#include "gameplay/hazards/GunItem.h"
#include "gameplay/hazards/HeavyBreak.h"
#include "gameplay/hazards/Hostage.h"
#include "gameplay/hazards/LaserController.h"
#include "gameplay/hazards/LaserExplosion.h"
#include "gameplay/hazards/LaserExplosionChild.h"
#include "gameplay/hazards/Mine.h"
#include "gameplay/hazards/NTN.h"
#include "gameplay/hazards/NTNTriggerPlayer.h"
#include "gameplay/hazards/TriggerNTN.h"
#include "gameplay/hazards/TutorialTrigger.h"

namespace slowshot {

// The string beside each class is spelled exactly like the class, odd spellings such as
// ArrawTrigger included. Renaming a class in C++ does not change its string, so whatever looks the
// type up by name is unaffected until the string is edited too. A type added here also needs its
// header among the includes above.
void RegisterHazardTypes(engine::TypeRegistry& types) {
    types.Add<BossController>("BossController");
    types.Add<Explosion>("Explosion");
    types.Add<BlastFlash>("BlastFlash");
    types.Add<Blink>("Blink");
    types.Add<NTN>("NTN");
    types.Add<Mine>("Mine");
    types.Add<LaserExplosion>("LaserExplosion");
    types.Add<LaserExplosionChild>("LaserExplosionChild");
    types.Add<LaserController>("LaserController");
    types.Add<ArrawTrigger>("ArrawTrigger");
    types.Add<DrumTrigger>("DrumTrigger");
    types.Add<BalloonEnemy>("BalloonEnemy");
    types.Add<TriggerNTN>("TriggerNTN");
    types.Add<GunItem>("GunItem");
    types.Add<HeavyBreak>("HeavyBreak");
    types.Add<BreakTrigger>("BreakTrigger");
    types.Add<Hostage>("Hostage");
    types.Add<TutorialTrigger>("TutorialTrigger");
    types.Add<NTNTriggerPlayer>("NTNTriggerPlayer");
}

} // namespace slowshot
