#include "ui/panels/PlayerUI.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "foundation/RxManager.h"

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
    if (isGunCurrent) subscription_.Dispose();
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
