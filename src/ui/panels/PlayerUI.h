#pragma once
// The character preview of the menus: the stick figure in an outfit skin holding a gun. It
// follows the player's outfit and equipped gun (in the gun's selected skin) by itself, or
// shows what its owner asks for through ShowSkin, ShowGun and ShowCurrentGun.
#include "core/GameData.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/reactive/Subject.h"

namespace slowshot {

class PlayerUI : public engine::Component {
public:
    engine::Ref<engine::Transform> parentGunL, parentGunR;
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    /// When enabled, show the outfit the player wears now.
    bool isPlayerCurrent = false;
    /// When enabled, show the equipped gun and follow every change of it and of its skin.
    bool isGunCurrent = true;

    static void Reflect(engine::TypeBuilder<PlayerUI>& t) {
        t.Field("parentGunL", &PlayerUI::parentGunL)
            .Field("parentGunR", &PlayerUI::parentGunR)
            .Field("skeletonAnimation", &PlayerUI::skeletonAnimation)
            .Field("isPlayerCurrent", &PlayerUI::isPlayerCurrent)
            .Field("isGunCurrent", &PlayerUI::isGunCurrent);
    }

    /// The skeleton's skin becomes "pk_<skinId>".
    void ShowSkin(int skinId);
    /// Holds gun `g` in skin `skin` (GunController::SetSkin): one copy of "GunUI/Gun <id>" per
    /// hand, or only the right one for a two-handed gun.
    void ShowGun(const DataGuns& g, int skin = 1);
    /// Holds the equipped gun in its selected skin.
    void ShowCurrentGun();
    /// Holds gun `g` in skin `skin` (the browser's preview of a skin, owned or not).
    void ShowGunSkin(const DataGuns& g, int skin);
    engine::GameObject* gunL() const { return gunL_.Get(); }
    engine::GameObject* gunR() const { return gunR_.Get(); }
    /// The animation last asked for ("idle" or "idle2Hand").
    const std::string& pose() const { return pose_; }

    void OnEnable() override;
    void OnDisable() override;
    /// Keeps the hand anchors on the skeleton's gun bones (in a UI preview).
    void LateUpdate() override;

private:
    void FollowBone(engine::Transform* anchor, const char* bone);
    engine::GameObject* CreateGun(const engine::Template& tpl, engine::Transform* anchor);
    void SyncGunPicture(engine::GameObject* gun);
    /// The held guns in skin `skin`, without making them anew (the pose goes on).
    void ShowGunSkin(int skin);
    void Play(const std::string& animation);
    engine::Routine PlayAtEndOfFrame(std::string animation);
    engine::Ref<engine::GameObject> gunL_, gunR_;
    engine::Subscription gunChanged_, skinChanged_;
    std::string pose_;
};

} // namespace slowshot
