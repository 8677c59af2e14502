#pragma once
// The new-outfit panel: offers one outfit, to take for a rewarded video (its get form) or to
// try for one level for a rewarded video (its try form). Showing an outfit marks it viewed.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "services/analytics/FirebaseManager.h"
#include "ui/panels/PlayerUI.h"

namespace slowshot {

class GameManager;

class NewOutfitPanel : public engine::Component {
public:
    static constexpr float kNoThanksDelay = 3.0f;

    engine::Ref<engine::ui::Button> buttonGet, buttonBuy, buttonTry, buttonNoThanks;
    engine::Ref<PlayerUI> playerUI;
    int idOutfit = 0;

    static void Reflect(engine::TypeBuilder<NewOutfitPanel>& t) {
        t.Field("buttonGet", &NewOutfitPanel::buttonGet)
            .Field("buttonBuy", &NewOutfitPanel::buttonBuy)
            .Field("buttonTry", &NewOutfitPanel::buttonTry)
            .Field("buttonNoThanks", &NewOutfitPanel::buttonNoThanks)
            .Field("playerUI", &NewOutfitPanel::playerUI)
            .Field("idOutfit", &NewOutfitPanel::idOutfit);
    }

    /// Sets the form (get or try) and the outfit on offer, and marks it viewed.
    void TypeOfPanel(bool isGetPanel, int idOutfitInPanel);

    void OnclickButtonGet();
    void OnclickButtonTry();
    void OnclickButtonNoThanks();
    void OnclickButtonBuy();

    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine ShowNoThanksLater();
    /// Plays a rewarded video for `reason`; once watched, `grant` gets the panel's outfit and
    /// the panel closes.
    void AfterVideo(FirebaseManager::RewardFor reason, void (*grant)(GameManager&, int outfit));
};

} // namespace slowshot
