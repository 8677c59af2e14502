#include "ui/panels/PlayerUI.h"

#include "core/GameManager.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "foundation/RxManager.h"
#include "gameplay/player/GunController.h"

#include <cmath>

namespace slowshot {

void PlayerUI::OnEnable() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (isPlayerCurrent) ShowSkin(gm->GetIDOutfitPlaying());
    if (isGunCurrent) {
        gunChanged_ = RxManager::SetCurrentGun.Subscribe([this](int) { ShowCurrentGun(); });
        gunChanged_.AddTo(this);
        skinChanged_ = RxManager::SetCurrentGunSkin.Subscribe([this](int) {
            // The held gun is the equipped one unless an owner showed another (that keeps skin 1).
            engine::GameObject* held = gunR_.Get();
            auto* gun = held ? held->GetComponent<GunController>() : nullptr;
            if (GameManager* m = GameManager::Instance(); m && gun) ShowGunSkin(m->GetSkinOfPlayersGun(gun->idGun));
        });
        skinChanged_.AddTo(this);
        ShowCurrentGun();
    }
}

void PlayerUI::OnDisable() {
    // Always: subscriptions made while following must end even if the flag changed since.
    gunChanged_.Dispose();
    skinChanged_.Dispose();
}

void PlayerUI::ShowSkin(int skinId) {
    if (engine::SkeletonAnimation* s = skeletonAnimation.Get(); s && s->valid()) s->SetSkin("pk_" + std::to_string(skinId));
}

void PlayerUI::ShowCurrentGun() {
    if (GameManager* gm = GameManager::Instance())
        ShowGun(gm->GetDataCurrentGun(), gm->GetSkinOfPlayersGun(gm->GetIDCurrentGun()));
}

void PlayerUI::ShowGun(const DataGuns& g, int skin) {
    if (engine::GameObject* l = gunL_.Get()) scene().Destroy(l);
    if (engine::GameObject* r = gunR_.Get()) scene().Destroy(r);
    gunL_.Reset();
    gunR_.Reset();
    auto tpl = engine().resources().LoadTemplate("GunUI/Gun " + std::to_string(g.idGun));
    if (!g.is2Hand) {
        if (tpl && parentGunL) gunL_ = CreateGun(*tpl, parentGunL.Get());
        Play("idle");
    } else {
        Play("idle2Hand");
    }
    if (tpl && parentGunR) gunR_ = CreateGun(*tpl, parentGunR.Get());
    ShowGunSkin(skin);
}

void PlayerUI::ShowGunSkin(int skin) {
    for (engine::GameObject* gun : {gunL_.Get(), gunR_.Get()}) {
        if (!gun) continue;
        if (auto* controller = gun->GetComponent<GunController>()) controller->SetSkin(skin);
        SyncGunPicture(gun); // the canvas draws the new picture this frame
    }
}

void PlayerUI::ShowGunSkin(const DataGuns& g, int skin) { ShowGun(g, skin); }

void PlayerUI::Play(const std::string& animation) {
    pose_ = animation;
    engine::SkeletonAnimation* s = skeletonAnimation.Get();
    if (s && s->valid()) s->SetAnimation(0, animation, true);
    else StartRoutine(PlayAtEndOfFrame(animation)); // the skeleton is set up later this frame
}

engine::Routine PlayerUI::PlayAtEndOfFrame(std::string animation) {
    co_await engine::EndOfFrame();
    if (engine::SkeletonAnimation* s = skeletonAnimation.Get(); s && s->valid()) s->SetAnimation(0, animation, true);
}

void PlayerUI::LateUpdate() {
    FollowBone(parentGunL.Get(), "gunL");
    FollowBone(parentGunR.Get(), "gunR");
    SyncGunPicture(gunL_.Get());
    SyncGunPicture(gunR_.Get());
}

engine::GameObject* PlayerUI::CreateGun(const engine::Template& tpl, engine::Transform* anchor) {
    engine::GameObject* gun = engine().Instantiate(tpl, anchor);
    if (!gun) return nullptr;
    // A menu gun is a world sprite; under a UI anchor the canvas draws it instead, in its place
    // in the UI's drawing order (so dialogs opened over the menu cover it).
    auto* sprite = gun->GetComponent<engine::SpriteRenderer>();
    if (!sprite || !anchor->gameObject()->GetComponent<engine::ui::RectTransform>()) return gun;
    sprite->SetEnabled(false);
    auto* rt = gun->AddComponent<engine::ui::RectTransform>();
    auto* image = gun->AddComponent<engine::ui::Image>();
    image->shape = engine::ui::ImageShape::Sprite;
    image->preserveAspect = false;
    image->raycastTarget = false;
    image->SetColor(sprite->color);
    rt->anchorMin = rt->anchorMax = glm::vec2(0.5f);
    rt->anchoredPosition = glm::vec2(0.0f);
    SyncGunPicture(gun);
    return gun;
}

void PlayerUI::SyncGunPicture(engine::GameObject* gun) {
    if (!gun) return;
    auto* sprite = gun->GetComponent<engine::SpriteRenderer>();
    auto* image = gun->GetComponent<engine::ui::Image>();
    auto* rt = gun->GetComponent<engine::ui::RectTransform>();
    engine::SkeletonAnimation* sa = skeletonAnimation.Get();
    if (!sprite || !image || !rt || !sa) return;
    // Unchanged once sized (a new RectTransform starts at the default 100 x 100).
    if (image->atlas == sprite->atlas && image->sprite == sprite->sprite && rt->sizeDelta != glm::vec2(100.0f)) return;
    image->SetSprite(sprite->atlas, sprite->sprite); // the gun's skin may have changed
    // Sized like the skeleton: the sprite's world size in the preview's canvas units.
    auto* graphic = sa->gameObject()->GetComponent<engine::ui::SkeletonGraphic>();
    auto* area = sa->gameObject()->GetComponent<engine::ui::RectTransform>();
    const engine::SpriteAtlas* atlas = engine().platform().renderer().atlases().Get(sprite->atlas);
    int frame = atlas ? atlas->Find(sprite->sprite) : -1;
    // Before the preview's first layout its size is unknown: sized on a later frame.
    if (!graphic || !area || frame < 0 || graphic->unitsTall <= 0 || area->size().y <= 0) return;
    float k = area->size().y / graphic->unitsTall;
    const engine::SpriteFrame& f = atlas->frame(frame);
    glm::vec2 size = (sprite->size.x > 0 && sprite->size.y > 0) ? sprite->size : f.size;
    rt->pivot = f.pivot;
    rt->sizeDelta = size * k * glm::vec2(gun->transform()->localScale);
    gun->transform()->localScale = glm::vec3(1.0f);
}

void PlayerUI::FollowBone(engine::Transform* anchor, const char* boneName) {
    engine::SkeletonAnimation* sa = skeletonAnimation.Get();
    if (!anchor || !sa || !sa->valid()) return;
    auto* graphic = sa->gameObject()->GetComponent<engine::ui::SkeletonGraphic>();
    auto* rt = anchor->gameObject()->GetComponent<engine::ui::RectTransform>();
    auto* area = sa->gameObject()->GetComponent<engine::ui::RectTransform>();
    const engine::Bone* bone = sa->skeleton()->FindBone(boneName);
    if (!graphic || !rt || !area || !bone) return;
    // The anchor sits, in the preview's rectangle, where the graphic draws the bone.
    glm::vec2 size = area->size();
    float k = graphic->unitsTall > 0 ? size.y / graphic->unitsTall : 1.0f;
    rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
    rt->anchoredPosition = graphic->origin * size + bone->WorldPosition() * k;
    anchor->SetLocalEulerAngles({0.0f, 0.0f, std::atan2(bone->c, bone->a) * 57.29578f});
}

} // namespace slowshot
