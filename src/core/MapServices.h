#pragma once

namespace slowshot {

// What the level flow asks of the panels.
//
// The game manager drives the level lifecycle; the panels it opens (gameplay HUD, main menu,
// revive, win, the end-of-level offers, the rate prompt) belong to the panel manager, which
// lives in a layer above the game core. The core declares what it needs here and the layers
// above register with it: the panel manager of the scene is a PanelManager, which the game
// manager finds when it starts and which then registers its MapPanels (ui's MapPanelsUI) and
// connects its menus to the level lifecycle; the level harness registers MapAutoPanels, which
// answers with scripted choices for the level tests and the level benchmark. With none
// registered the calls are skipped.

class GameManager;

/// The end-of-level offer a level opens (the first list of the level that matches wins).
enum class MapOffer { GunShop, LuckyGun, LuckyOutfit, SpinSkinGun };

/// The update prompts: the forced one blocks play, the optional one may be declined.
enum class UpdatePrompt { Forced, Optional };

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
    /// The rate prompt (GameManager::CanShowRate decides when).
    virtual void ShowRate() = 0;
    /// An update prompt, chosen by GameManager::CheckUpdateVersion at start-up.
    virtual void ShowUpdatePrompt(UpdatePrompt prompt) = 0;

    // The gameplay HUD, for the level's own objects.
    /// Back to a fresh HUD for the level being started (bullets, boss bar hidden).
    virtual void ResetGamePlayPanel() = 0;
    /// The boss health bar at `progress` of its length (0..1).
    virtual void ShowBossHealth(float progress) = 0;
    /// The tutorial hint over the frozen level.
    virtual void ShowTutorial(bool show) = 0;
};

/// The panel manager as the game manager finds it in the scene when it starts.
class PanelManager {
public:
    virtual ~PanelManager() = default;
    /// Connects the menus' calls to `gm`'s level lifecycle and, unless `gm` has level-flow
    /// panels already, registers its own.
    virtual void RegisterWith(GameManager& gm) = 0;
};

} // namespace slowshot
