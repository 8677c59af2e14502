#pragma once
// One card of the gun-skin spin's strip: the picture of a gun in one of its skins.
#include "core/GameManager.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"

namespace slowshot {

class SkinGunCard : public engine::Component {
public:
    engine::Ref<engine::ui::Image> imageGun;
    ReturnRandomIDSkinOfRandomGun skin{};

    static void Reflect(engine::TypeBuilder<SkinGunCard>& t) { t.Field("imageGun", &SkinGunCard::imageGun); }

    /// Shows gun `s.idGun` in skin `s.idSKin` (sprite "{gun}_{skin}" of the "GunSkin" atlas).
    void SetUI(const ReturnRandomIDSkinOfRandomGun& s);
};

} // namespace slowshot
