#include "gameplay/hazards/GunItem.h"

#include <string>

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "gameplay/hazards/OwnRelay.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/player/RefCharacter.h"

namespace slowshot {

void GunItem::Needs(const nlohmann::json& fields, engine::ResourceNeeds& needs) {
    auto it = fields.find("gunId");
    needs.Template(RefCharacter::GunPath(it != fields.end() && it->is_number_integer() ? it->get<int>() : kDefaultGun));
}

void GunItem::Awake() {
    // The guns are shown as the pickup is built with its segment (a load frame): the gun's
    // template is read and the guns made then, not in the first frame the pickup runs.
    auto tpl = engine().resources().LoadTemplate(RefCharacter::GunPath(gunId)); // logs a bad id
    if (tpl) {
        GameManager* gm = GameManager::Instance();
        const bool twoHand = gm && gm->GetDataCurrentGunById(gunId).is2Hand;
        auto mount = [&](const engine::Ref<engine::Transform>& at) {
            if (engine::Transform* t = at.Get()) engine().Instantiate(*tpl, t, t->position(), t->rotation());
        };
        if (twoHand) mount(gun2Hand);
        else {
            mount(gun1);
            mount(gun2);
        }
        // And the level's player gets its own copy of the gun now, for the swap when it is taken.
        if (PlayerController* player = PlayerController::Of(gm)) player->PrepareGun(gunId);
    }
}

void GunItem::Start() {
    engine::Ref<GunItem> self(this);
    OwnRelay(gameObject())->triggerEnter = [self](engine::GameObject* other) {
        if (GunItem* g = self.Get()) g->Take(other);
    };
}

void GunItem::Take(engine::GameObject* other) {
    if (isDie || !other || !other->CompareTag("BulletPlayer")) return;
    isDie = true;
    scene().Destroy(gameObject());
    if (changeGun) {
        changeGun(gunId);
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (PlayerController* player = PlayerController::Of(gm)) player->ChangeGun(gunId);
    else engine::Log::Warning("GunItem taken but there is no player to hand gun " + std::to_string(gunId) + " to");
}

} // namespace slowshot
