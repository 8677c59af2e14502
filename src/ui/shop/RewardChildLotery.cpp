/*
 * Switches a chest's parts between closed, closed with a video label, and open with its prize. A
 * press goes to the panel through onPress, and the panel answers by calling SetUIOpen. The outfit
 * variant runs the base version of each state first and then sets its character preview.
 */
#include "ui/shop/RewardChildLotery.h"

#include <string>

#include "core/GameManager.h"

namespace slowshot {

namespace {
void SetShown(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
// Switches the component's whole game object, not the component alone.
void SetShown(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
void Label(engine::ui::Text* t, const char* text, engine::ui::Alignment alignment) {
    if (!t) return;
    t->SetText(text);
    t->alignment = alignment;
}
} // namespace

void RewardChildLotery::Awake() {
    if (auto* b = button.Get())
        b->onClick.AddListener([this] {
            // An open chest ignores presses, so a press cannot ask for a second prize.
            if (onPress && !isOpen) onPress(*this);
        }, this);
}

// Undoes everything SetUIOpen changed, because the same chest is used again at the next showing.
void RewardChildLotery::SetUIClose() {
    isOpen = false;
    SetShown(imageClose.Get(), true);
    SetShown(imageOpen.Get(), false);
    SetShown(tick.Get(), false);
    SetShown(button.Get(), true);
    SetShown(imageGun.Get(), false);
    SetShown(textOutfit.Get(), false);
    SetShown(textCoin.Get(), false);
    Label(textInButton.Get(), "Free", engine::ui::Alignment::MiddleLeft);
    SetShown(iconAdsInButton.Get(), false);
}

void RewardChildLotery::SetUIAds() {
    Label(textInButton.Get(), "Open", engine::ui::Alignment::MiddleCenter);
    SetShown(iconAdsInButton.Get(), true);
}

// Sets isOpen, which the panel reads to skip this chest when relabelling and to drop a video
// callback that comes too late.
void RewardChildLotery::SetUIOpen(RewardType kind, int number) {
    isOpen = true;
    SetShown(imageOpen.Get(), true);
    SetShown(tick.Get(), true);
    SetShown(imageClose.Get(), false);
    SetShown(button.Get(), false);
    SetUIAds();
    // Exactly one of the three prize views matches the kind; the other two are hidden.
    SetShown(imageGun.Get(), kind == RewardType::Gun);
    SetShown(textOutfit.Get(), kind == RewardType::CoinOutfit);
    SetShown(textCoin.Get(), kind == RewardType::Coin);
    if (kind == RewardType::Gun) {
        if (auto* img = imageGun.Get()) img->SetSprite("Gun", std::to_string(number));
    } else if (kind == RewardType::CoinOutfit) {
        // The outfit's name from its table, as the main menu's showcase names it.
        GameManager* gm = GameManager::Instance();
        // Ids count from 0, so without a GameManager outfit 4 is labelled "Outfit 5".
        if (auto* t = textOutfit.Get()) t->SetText(gm ? gm->GetDataOutfitById(number).name : "Outfit " + std::to_string(number + 1));
    } else if (auto* t = textCoin.Get()) {
        t->SetText(std::to_string(number));
    }
    if (engine::AudioSource* a = openChest.Get()) a->Play();
}

void RewardChildLoteryOutfit::SetUIClose() {
    RewardChildLotery::SetUIClose();
    // The preview is no part of the base chest, so it has to be hidden here or it would stay from
    // the last showing.
    SetShown(skeletonAnimation.Get(), false);
}

void RewardChildLoteryOutfit::SetUIOpen(RewardType kind, int number) {
    RewardChildLotery::SetUIOpen(kind, number);
    engine::SkeletonAnimation* preview = skeletonAnimation.Get();
    if (!preview) return;
    // Outfit 4 puts the preview in skin "pk_4"; for another kind the skin is left alone and the
    // preview hidden.
    const bool outfit = kind == RewardType::CoinOutfit;
    // Before the preview is first shown its skeleton is not loaded yet: it loads in this skin.
    if (outfit) preview->SetSkin("pk_" + std::to_string(number));
    SetShown(preview, outfit);
}

} // namespace slowshot
