#pragma once
// What the level flow asks of the panels and of the analytics service.
//
// The game manager drives the level lifecycle; the panels it opens (gameplay HUD, main menu,
// revive, win, the end-of-level offers, the rate prompt) and the analytics calls belong to
// managers that are built separately. They reach the game manager through these two narrow
// interfaces: the panel manager (UIManager) implements MapPanels, the analytics service
// implements MapAnalytics, and each registers itself with GameManager::SetMapPanels /
// SetMapAnalytics. Until one is registered the calls are skipped, so a level runs with no
// panel at all (the headless runner and the tests play the whole flow that way).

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

class MapAnalytics {
public:
    virtual ~MapAnalytics() = default;
    virtual bool IsInitialized() const = 0;
    /// May throw: the level counter is stored before and the failure is ignored.
    virtual void SetUserPropertyLevel(const char* value) = 0;
    virtual void LogLevelWin(int level) = 0;
    virtual void LogLevelLose(int level, int checkPoint) = 0;
};
