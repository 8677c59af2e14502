#pragma once
// The component on every gun object ("GunGamePlay/Gun {0}"): the muzzle flash, the
// ejected casing, the shot sound and the dropped magazine, and the gun's drawing order.
// Skins: the gun's picture is the sprite "<gun id>_<skin>" of the atlas "GunSkin"
// (skins 1 to the gun's numberSkin); skin 1 matches the icon in the atlas "Gun". The
// templates start in skin 1; the player's own gun is put in its selected skin by whoever
// makes it (the rig's LoadGun, the menus' PlayerUI).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"

namespace slowshot {

class GunController : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioShoot;
    /// The gun's picture.
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    /// Muzzle flash object, restarted by every shot.
    engine::Ref<engine::GameObject> effectShoot;
    /// Casing template, spawned at posCartouche on every shot.
    engine::TemplateRef cartouche;
    engine::Ref<engine::Transform> posCartouche;
    /// Magazine template, spawned at posManagine on a reload.
    engine::TemplateRef managine;
    engine::Ref<engine::Transform> posManagine;
    /// Where the barrel ends (the rig puts its laser sight there); optional.
    engine::Ref<engine::Transform> muzzle;
    /// The gun's id in the gun table (names its sprites).
    int idGun = 0;

    /// Restarts the flash, ejects a casing and plays the shot sound.
    void Shoot();
    /// Drops a magazine.
    void Reload();
    /// The gun picture's drawing order; the flash draws at the same order, above it.
    void SetLayer(int order);
    /// Shows skin `skin` of this gun; skin 1 instead when the gun has no such skin or no
    /// picture of it (GameManager::GetShowableSkinOfGun). Returns the skin shown.
    int SetSkin(int skin);
    int sortingOrder() const { return sortingOrder_; }

    void Awake() override;

    static void Reflect(engine::TypeBuilder<GunController>& t) {
        t.Field("audioShoot", &GunController::audioShoot)
            .Field("spriteRenderer", &GunController::spriteRenderer)
            .Field("effectShoot", &GunController::effectShoot)
            .Field("cartouche", &GunController::cartouche)
            .Field("posCartouche", &GunController::posCartouche)
            .Field("managine", &GunController::managine)
            .Field("posManagine", &GunController::posManagine)
            .Field("muzzle", &GunController::muzzle)
            .Field("idGun", &GunController::idGun);
    }

private:
    std::shared_ptr<const engine::Template> casing_, magazine_;
    /// Casings made with the gun: they fall for a while after each shot.
    static constexpr size_t kWarmCasings = 8;
    std::vector<engine::Ref<engine::Drawable>> flashDrawables_;
    int sortingOrder_ = 0;
};

} // namespace slowshot
