#include "ui/panels/PlayerUI.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/anim/Skeleton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "foundation/RxManager.h"

#include <cmath>

void PlayerUI::OnEnable() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (isPlayerCurrent) ShowSkin(gm->GetIDOutfitPlaying());
    if (isGunCurrent) {
        subscription_ = RxManager::SetCurrentGun.Subscribe([this](int) {
            if (GameManager* m = GameManager::Instance()) ShowGun(m->GetDataCurrentGun());
        });
        subscription_.AddTo(this);
        ShowGun(gm->GetDataCurrentGun());
    }
}

void PlayerUI::OnDisable() {
    // Always: a subscription made while following must end even if the flag changed since.
    subscription_.Dispose();
}

void PlayerUI::ShowSkin(int skinId) {
    if (engine::SkeletonAnimation* s = skeletonAnimation.Get(); s && s->valid()) s->SetSkin("pk_" + std::to_string(skinId));
}

void PlayerUI::ShowGun(const DataGuns& g) {
    if (engine::GameObject* l = gunL_.Get()) scene().Destroy(l);
    if (engine::GameObject* r = gunR_.Get()) scene().Destroy(r);
    gunL_.Reset();
    gunR_.Reset();
    auto tpl = engine().resources().LoadTemplate("GunUI/Gun " + std::to_string(g.idGun));
    if (!g.is2Hand) {
        if (tpl && parentGunL) gunL_ = engine().Instantiate(*tpl, parentGunL.Get());
        Play("idle");
    } else {
        Play("idle2Hand");
    }
    if (tpl && parentGunR) gunR_ = engine().Instantiate(*tpl, parentGunR.Get());
}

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
