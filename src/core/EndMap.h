#pragma once
// The level end. Its sign shows which end-of-level offer the level opens; entering its
// trigger closes the level run (FinishMap) and two seconds later calls PlayerWinningMap. On a
// level with an offer it also starts the offer's music in place of the level's and moves the
// mixer to the offer's snapshot.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerListener.h"

namespace slowshot {

class EndMap : public engine::Component, public engine::ITriggerListener {
public:
    /// The player's last run target.
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::GameObject> shopGuns;     ///< sign 1: gun shop
    engine::Ref<engine::GameObject> luckyGuns;    ///< sign 2: lucky draw of guns or outfits
    engine::Ref<engine::GameObject> spinSkinGuns; ///< sign 3: gun-skin spin
    engine::Ref<engine::AudioSource> audioShop;   ///< the offer's music; may be empty
    std::string audioMixShop;                     ///< mixer snapshot for the offer; may be empty
    int indexShop = 0;

    /// Shows the sign of `index` (1, 2, 3) and hides the others; 0 hides all.
    void SetSpriteShopEndMap(int index);

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    static void Reflect(engine::TypeBuilder<EndMap>& t) {
        t.Field("target", &EndMap::target)
            .Field("shopGuns", &EndMap::shopGuns)
            .Field("luckyGuns", &EndMap::luckyGuns)
            .Field("spinSkinGuns", &EndMap::spinSkinGuns)
            .Field("audioShop", &EndMap::audioShop)
            .Field("audioMixShop", &EndMap::audioMixShop)
            .Field("indexShop", &EndMap::indexShop);
    }

private:
    engine::Routine WinAfterDelay();
};

} // namespace slowshot
