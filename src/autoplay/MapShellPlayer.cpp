#include "autoplay/MapShellPlayer.h"

#include "autoplay/AutoplayCollection.h"
#include "autoplay/AutoplayRewards.h"
#include "autoplay/ScreenTaps.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "foundation/RxManager.h"
#include "ui/panels/GamePlayPanel.h"
#include "ui/panels/LegacyUpdatePanel.h"
#include "ui/panels/NewOutfitPanel.h"
#include "ui/panels/RatePanel.h"
#include "ui/panels/RevivePanel.h"
#include "ui/panels/UIManager.h"
#include "ui/panels/WinPanel.h"
#include "ui/shop/LuckyDrawPanel.h"
#include "ui/shop/RewardChildLotery.h"
#include "ui/shop/RewardChildShopGun.h"
#include "ui/shop/ShopGunsPanel.h"
#include "ui/shop/SpinSkinGunPanel.h"

namespace slowshot {

namespace {
using screen::Shown;
using screen::TapOn;
// What a tap at Play reaches is checked, not only that Play shows: the new-outfit panel opens
// over the menu after a filled bar, say.
using screen::OnTop;

engine::GameObject* ShownButton(const engine::Ref<engine::ui::Button>& b) {
    engine::GameObject* g = b ? b->gameObject() : nullptr;
    return Shown(g) ? g : nullptr;
}

/// The screen of one of the panel manager's panels while it is open. Looked up through the
/// manager's references, not by searching the scene: this runs every frame.
template <class T> T* Open(const engine::Ref<engine::GameObject>& panel) {
    engine::GameObject* g = panel.Get();
    return g && g->activeInHierarchy() ? g->GetComponent<T>() : nullptr;
}

LuckyDrawPanel* OpenLuckyDraw(const UIManager& ui) {
    if (auto* lucky = Open<LuckyDrawPanel>(ui.luckyGunShop)) return lucky;
    return Open<LuckyDrawPanel>(ui.luckyOutfitShop);
}

/// The plain way out of whichever end-of-level panel is open: Next (or No thanks) on the win
/// panel, Restart on the revive panel, the exit of an offer panel. Nothing when none is open.
engine::GameObject* PlainExit(const UIManager& ui) {
    if (auto* win = Open<WinPanel>(ui.winPanel)) {
        if (auto* b = ShownButton(win->buttonNext)) return b;
        return ShownButton(win->buttonNoThanks);
    }
    if (auto* revive = Open<RevivePanel>(ui.revivePanel)) return ShownButton(revive->buttonRestart);
    // The new outfit the win panel's full bar announces opens over the menu.
    if (auto* outfit = Open<NewOutfitPanel>(ui.newOutfitPanel)) return ShownButton(outfit->buttonNoThanks);
    if (auto* shop = Open<ShopGunsPanel>(ui.shopGunsPanel)) return ShownButton(shop->buttonExit);
    if (auto* lucky = OpenLuckyDraw(ui)) return ShownButton(lucky->buttonExit);
    if (auto* spin = Open<SpinSkinGunPanel>(ui.spinSkinGunPanel)) return ShownButton(spin->buttonExit);
    return nullptr;
}

/// The prompt open over everything (the rate prompt, the optional update prompt), or nullptr.
engine::GameObject* OpenPrompt(const UIManager& ui) {
    if (auto* rate = Open<RatePanel>(ui.ratePanel)) return rate->gameObject();
    if (auto* update = Open<LegacyUpdatePanel>(ui.legacyUpdatePanel)) return update->gameObject();
    return nullptr;
}

/// How a prompt is declined: Maybe later (once it shows) or No thanks.
engine::GameObject* PromptDecline(const UIManager& ui) {
    if (auto* rate = Open<RatePanel>(ui.ratePanel)) return ShownButton(rate->buttonMaybeLate);
    if (auto* update = Open<LegacyUpdatePanel>(ui.legacyUpdatePanel)) return ShownButton(update->noThank);
    return nullptr;
}

/// An end-of-level panel is open, its way out shown or not yet: the new-outfit panel opens over
/// the main menu, whose Play must wait until it is answered (its backdrop takes the tap).
bool EndPanelOpen(const UIManager& ui) {
    return Open<WinPanel>(ui.winPanel) || Open<RevivePanel>(ui.revivePanel) || Open<NewOutfitPanel>(ui.newOutfitPanel) ||
           Open<ShopGunsPanel>(ui.shopGunsPanel) || OpenLuckyDraw(ui) || Open<SpinSkinGunPanel>(ui.spinSkinGunPanel);
}

/// The open offer panel and its choice that costs no coins (nullptr when it has none left).
struct FreeOffer {
    engine::GameObject* panel = nullptr;
    engine::GameObject* choice = nullptr;
};
FreeOffer FindFreeOffer(const UIManager& ui) {
    if (auto* shop = Open<ShopGunsPanel>(ui.shopGunsPanel)) {
        for (const auto& slot : shop->listButtonReward) {
            RewardChildShopGun* offer = slot.Get();
            if (!offer || offer->isClaimDone) continue;
            bool free = offer->rewardThis.typeOfClaim == TypeOfClaim::Ads ||
                        offer->rewardThis.typeOfRewardInShopGuns == TypeOfRewardInShopGuns::Coin;
            if (engine::GameObject* b = free ? ShownButton(offer->button) : nullptr) return {shop->gameObject(), b};
        }
        return {shop->gameObject(), nullptr};
    }
    if (auto* lucky = OpenLuckyDraw(ui)) {
        if (lucky->isFirstTimeClaim)
            for (const auto& slot : lucky->listRewardUI)
                if (RewardChildLotery* chest = slot.Get(); chest && !chest->isOpen)
                    if (engine::GameObject* b = ShownButton(chest->button)) return {lucky->gameObject(), b};
        return {lucky->gameObject(), nullptr};
    }
    if (auto* spin = Open<SpinSkinGunPanel>(ui.spinSkinGunPanel)) return {spin->gameObject(), ShownButton(spin->buttonSpin)};
    if (auto* outfit = Open<NewOutfitPanel>(ui.newOutfitPanel)) {
        // Its get form hands the outfit over, its try form lends it for a level; both for a video.
        engine::GameObject* b = ShownButton(outfit->buttonGet);
        return {outfit->gameObject(), b ? b : ShownButton(outfit->buttonTry)};
    }
    return {};
}
} // namespace

engine::GameObject* MapShellPlayer::PanelAnswer(const UIManager& ui) {
    if (revive)
        if (auto* panel = Open<RevivePanel>(ui.revivePanel))
            if (engine::GameObject* b = ShownButton(panel->buttonRevive)) return b;
    if (takeFreeOffers) {
        FreeOffer offer = FindFreeOffer(ui);
        if (!offer.panel || !offer.panel->activeInHierarchy()) offerTaken_.Reset();
        else if (offerTaken_.Get() != offer.panel && offer.choice) return offer.choice;
    } else {
        offerTaken_.Reset();
    }
    return PlainExit(ui);
}


void MapShellPlayer::Update() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    float dt = time().unscaledDeltaTime;
    // A prompt covers everything under it: it is declined before anything else is pressed.
    if (OpenPrompt(*ui)) {
        promptUp_ = menuUp_ = exitUp_ = 0.0f;
        lastAnswer_.Reset();
        engine::GameObject* decline = PromptDecline(*ui);
        if (!decline) {
            declineUp_ = 0.0f;
        } else if ((declineUp_ += dt) >= answerDelay) {
            declineUp_ = 0.0f;
            TapOn(engine(), decline);
            ++declines;
        }
        return;
    }
    declineUp_ = 0.0f;
    GamePlayPanel* hud = ui->GetGamePlay();
    engine::GameObject* prompt = hud ? hud->tapToPlay.Get() : nullptr;
    if (Shown(ui->gamePlayPanel.Get()) && Shown(prompt)) {
        if ((promptUp_ += dt) >= answerDelay) {
            promptUp_ = 0.0f;
            TapOn(engine(), prompt);
            ++taps;
        }
    } else {
        promptUp_ = 0.0f;
    }
    engine::GameObject* menu = ui->mainMenuPanel.Get();
    if (Shown(menu) && !Shown(ui->transitionPanel.Get()) && !EndPanelOpen(*ui)) {
        engine::Transform* play = menu->transform()->Find("Play");
        // A panel over the menu is answered first; a tap at Play would land on that panel.
        AutoplayCollection* visit = collection.Get();
        AutoplayRewards* round = rewards.Get();
        if (!OnTop(engine(), play ? play->gameObject() : nullptr) || (visit && visit->Busy()) || (round && round->Busy())) {
            menuUp_ = 0.0f;
        } else if ((menuUp_ += dt) >= answerDelay) {
            menuUp_ = 0.0f;
            TapOn(engine(), play->gameObject());
            ++plays;
        }
    } else {
        menuUp_ = 0.0f;
    }
    if (engine::GameObject* answer = PanelAnswer(*ui); answer && !Shown(ui->transitionPanel.Get())) {
        // Each answer waits its own delay (a new button showing restarts the wait).
        if (lastAnswer_.Get() != answer) {
            lastAnswer_ = answer;
            exitUp_ = 0.0f;
        }
        if ((exitUp_ += dt) >= answerDelay) {
            exitUp_ = 0.0f;
            TapOn(engine(), answer);
            RevivePanel* revivePanel = revive ? Open<RevivePanel>(ui->revivePanel) : nullptr;
            FreeOffer offer = takeFreeOffers ? FindFreeOffer(*ui) : FreeOffer{};
            if (revivePanel && answer == ShownButton(revivePanel->buttonRevive)) {
                ++revives;
            } else if (offer.choice == answer) {
                offerTaken_ = offer.panel;
                ++freeChoices;
            } else {
                ++exits;
            }
        }
    } else {
        exitUp_ = 0.0f;
        lastAnswer_.Reset();
    }
}

} // namespace slowshot
