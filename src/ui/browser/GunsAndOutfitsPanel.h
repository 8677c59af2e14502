#pragma once
// The guns and outfits browser, opened from the main menu's GUNS tile: two tabs (guns,
// outfits), each with a stat board over a character preview and a paged grid of tiles. It
// opens on the guns tab: the page grid rises into place while the board pops in. Switching
// tabs slides the shown board out and the other one in; the close button hides the panel.
#include <glm/glm.hpp>

#include "core/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/browser/TabGuns.h"
#include "ui/browser/TabOutfits.h"
#include "ui/panels/PlayerUI.h"

namespace slowshot {

class GunsAndOutfitsPanel : public engine::Component {
public:
    /// Canvas units the boards slide when the tab changes (beyond the screen's edge).
    static constexpr float kSlide = 1100.0f;
    static constexpr float kSlideSeconds = 0.5f;
    /// The page grid rises this far (canvas units) into place when the panel opens.
    static constexpr float kEntryDrop = 150.0f;
    static constexpr float kEntrySeconds = 0.4f;
    static constexpr float kPopSeconds = 0.6f;

    engine::Ref<PlayerUI> playerUIGun, playerUIOutfits;
    engine::Ref<TabGuns> tabGuns;
    engine::Ref<TabOutfits> tabOutfits;
    engine::Ref<engine::ui::Button> buttonX;
    /// Holds the highlight under the active tab: its x scale is -1 under GUNS, +1 under OUTFITS.
    engine::Ref<engine::Transform> barButtonSelectTab;
    engine::Ref<engine::ui::Button> buttonTabGuns, buttonTabOutfits;
    engine::Ref<engine::ui::RectTransform> statGuns, statOutfits;
    engine::Ref<engine::ui::Text> textTabGun, textTabOutfit;
    engine::Ref<engine::ui::RectTransform> boardBot;
    engine::Ref<engine::Transform> statAndPlayer;
    /// Where the boards sit, recorded when the panel is made.
    glm::vec2 rootStatboth{0.0f}, rootBoardBot{0.0f};

    static void Reflect(engine::TypeBuilder<GunsAndOutfitsPanel>& t) {
        t.Field("playerUIGun", &GunsAndOutfitsPanel::playerUIGun)
            .Field("playerUIOutfits", &GunsAndOutfitsPanel::playerUIOutfits)
            .Field("tabGuns", &GunsAndOutfitsPanel::tabGuns)
            .Field("tabOutfits", &GunsAndOutfitsPanel::tabOutfits)
            .Field("buttonX", &GunsAndOutfitsPanel::buttonX)
            .Field("barButtonSelectTab", &GunsAndOutfitsPanel::barButtonSelectTab)
            .Field("buttonTabGuns", &GunsAndOutfitsPanel::buttonTabGuns)
            .Field("buttonTabOutfits", &GunsAndOutfitsPanel::buttonTabOutfits)
            .Field("statGuns", &GunsAndOutfitsPanel::statGuns)
            .Field("statOutfits", &GunsAndOutfitsPanel::statOutfits)
            .Field("textTabGun", &GunsAndOutfitsPanel::textTabGun)
            .Field("textTabOutfit", &GunsAndOutfitsPanel::textTabOutfit)
            .Field("boardBot", &GunsAndOutfitsPanel::boardBot)
            .Field("statAndPlayer", &GunsAndOutfitsPanel::statAndPlayer);
    }

    /// The gun preview holds `g` in skin `skin`.
    void ShowDataGun(const DataGuns& g, int skin = 1);
    /// The outfit preview wears outfit `o`.
    void ShowDataOutfits(const DataOutfit& o);
    /// Shows the guns tab (true) or the outfits tab, sliding the boards.
    void SwitchTab(bool guns);
    void OnclickButtonTabGuns() { SwitchTab(true); }
    void OnclickButtonTabOutfits() { SwitchTab(false); }
    void OnclickButtonX();
    bool gunsTabShown() const;
    /// Something moves: the opening, a tab switch, the roulette.
    bool Busy() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetTabLook(bool guns);
    void SetX(engine::ui::RectTransform* board, float x);
    bool switching_ = false;
    engine::Tween slide_, rise_, pop_;
};

} // namespace slowshot
