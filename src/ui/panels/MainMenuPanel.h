#pragma once
// The main menu: the five-level strip around the current level, the outfit showcase with
// its arrows and try button, the free-coin tile, and the buttons to the other screens.
// Buttons whose screens are not part of the build show disabled.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"
#include "engine/reactive/Subject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "ui/panels/ButtonFreeCoin.h"
#include "ui/panels/PlayerUI.h"

namespace slowshot {

class MainMenuPanel : public engine::Component {
public:
    static constexpr int numberLevelChildInList = 5;
    static constexpr const char* numberLevelHaveBoss = ",25,50,";

    engine::Ref<engine::GameObject> imageNotiSpin;
    /// The missions tile's badge: a completed mission waits to be claimed.
    engine::Ref<engine::GameObject> imageNotiMission;
    engine::Ref<PlayerUI> playerUI;
    engine::Ref<engine::ui::Button> buttonMission, buttonSpin, buttonShop, buttonGunsAndOutfits, buttonSetting,
        buttonTapToPlay, buttonTrySkin, buttonRight, buttonLeft;
    engine::Ref<engine::Transform> listChildUILevel;
    engine::TemplateRef levelChildUI;
    /// The audio mix of the menu (a snapshot of "Audio/Mixer").
    std::string snapshotMain = "Main";
    int idCurrentViewOutfit = 0;
    /// The badge on the free-coin tile: on while free coins can be taken.
    engine::Ref<engine::GameObject> iconNotiFreeCoinDaily;
    engine::Ref<ButtonFreeCoin> buttonFreeCoin;
    /// Shows the outfit on view while the character preview is not there (its name and kind).
    engine::Ref<engine::ui::Text> textOutfit;
    engine::Ref<engine::ui::Text> textLevel;

    static void Reflect(engine::TypeBuilder<MainMenuPanel>& t) {
        t.Field("imageNotiSpin", &MainMenuPanel::imageNotiSpin)
            .Field("imageNotiMission", &MainMenuPanel::imageNotiMission)
            .Field("playerUI", &MainMenuPanel::playerUI)
            .Field("buttonMission", &MainMenuPanel::buttonMission)
            .Field("buttonSpin", &MainMenuPanel::buttonSpin)
            .Field("buttonShop", &MainMenuPanel::buttonShop)
            .Field("buttonGunsAndOutfits", &MainMenuPanel::buttonGunsAndOutfits)
            .Field("buttonSetting", &MainMenuPanel::buttonSetting)
            .Field("buttonTapToPlay", &MainMenuPanel::buttonTapToPlay)
            .Field("buttonTrySkin", &MainMenuPanel::buttonTrySkin)
            .Field("buttonRight", &MainMenuPanel::buttonRight)
            .Field("buttonLeft", &MainMenuPanel::buttonLeft)
            .Field("listChildUILevel", &MainMenuPanel::listChildUILevel)
            .Field("levelChildUI", &MainMenuPanel::levelChildUI)
            .Field("snapshotMain", &MainMenuPanel::snapshotMain)
            .Field("iconNotiFreeCoinDaily", &MainMenuPanel::iconNotiFreeCoinDaily)
            .Field("buttonFreeCoin", &MainMenuPanel::buttonFreeCoin)
            .Field("textOutfit", &MainMenuPanel::textOutfit)
            .Field("textLevel", &MainMenuPanel::textLevel);
    }

    /// Shows the wheel's badge exactly when the prize wheel has something for the player.
    void CheckNotiSpin();
    /// Shows the missions badge exactly while a mission of today's set waits to be claimed.
    void CheckNotiMission();
    /// Puts outfit `idOutfit` in the showcase; an unlocked one is selected at once.
    void SetUIOutfitInmain(int idOutfit);
    void OnclickButtonTapToPlay();
    void OnclickTrySkin();
    void OnclickRight();
    void OnclickLeft();
    /// The strip for level counter `m`: levels ((m - 1) / 5) * 5 + 1 to that + 4.
    void SetUIListLevel();
    static bool IsBossLevel(int level);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ShowcaseAtEndOfFrame();
    void SetIDOutfitInMain();
    void RefreshButtons();
};

} // namespace slowshot
