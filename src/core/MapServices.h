#pragma once
// What the level flow asks of the panels.
//
// The game manager drives the level lifecycle; the panels it opens (gameplay HUD, main menu,
// revive, win, the end-of-level offers, the rate prompt) belong to the panel manager. The
// game manager reaches them through this narrow interface: MapPanelsUI forwards it to the
// UIManager of the scene (GameManager::ConnectUIManager), and MapAutoPanels answers it with
// scripted choices for the level tests and the level benchmark, which run without panels.
// With none registered the calls are skipped.

/// The end-of-level offer a level opens (the first list of the level that matches wins).
enum class MapOffer { GunShop, LuckyGun, LuckyOutfit, SpinSkinGun };

class MapPanels {
public:
    virtual ~MapPanels() = default;
    virtual void SetActiveGamePlayPanel(bool active) = 0;
    /// Shows the main menu (hiding the main panels first) or hides it.
    virtual void SetActiveMainMenuPanel(bool active) = 0;
    /// The HUD's tap-to-play prompt; the player waits for TabToPlay.
    virtual void ShowTapToPlay() = 0;
    virtual void SetActiveRevivePanel(bool active) = 0;
    virtual void SetActiveWinPanel(bool active) = 0;
    /// Opens an end-of-level offer; the panel calls ActionEndMap when the player leaves it.
    virtual void ShowOffer(MapOffer offer) = 0;
    /// The rate prompt test (evaluated with the advanced level counter) and the prompt.
    virtual bool CanShowRate() = 0;
    virtual void ShowRate() = 0;
    /// The update check that runs last at start-up.
    virtual void CheckUpdateVersion() = 0;
};
