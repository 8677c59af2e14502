/*
 * Clones the panel templates under the canvas and stores each clone in the member that kSlots
 * pairs with its root's name. Awake fits the canvas scale, makes the clones, prepares the hidden
 * end-of-level panels and hands the game manager its coin-shop hook. Show switches a panel and
 * copes with an empty slot. RegisterWith fills the function members through which menus reach the
 * game manager, and LateUpdate refits the scale when the screen size changes.
 */
#include "ui/panels/UIManager.h"

#include <utility>

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "ui/panels/GamePlayPanel.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/MapPanelsUI.h"

namespace slowshot {

namespace {
// Which slot a panel template fills, by its root's name.
struct Slot {
    const char* name;
    // A pointer to member rather than an address, so the table is a compile-time constant that
    // Awake applies with this->*.
    engine::Ref<engine::GameObject> UIManager::*member;
};
// Names must equal the template root's name exactly. A template without a row here is still
// cloned, but no member points to it, so a new panel needs both a member and a row.
constexpr Slot kSlots[] = {
    {"MainMenuPanel", &UIManager::mainMenuPanel},       {"ShopPanel", &UIManager::shopPanel},
    {"GunsAndOutfitsPanel", &UIManager::gunsAndOutfitsPanel}, {"SettingPanel", &UIManager::settingPanel},
    {"DailyMissionsPanel", &UIManager::dailyMissionsPanel}, {"PausePanel", &UIManager::pausePanel},
    {"RevivePanel", &UIManager::revivePanel},           {"WinPanel", &UIManager::winPanel},
    {"GamePlayPanel", &UIManager::gamePlayPanel},       {"SpinPanel", &UIManager::spinPanel},
    {"NewOutfitPanel", &UIManager::newOutfitPanel},     {"InvisiblePanel", &UIManager::invisiblePanel},
    {"ShopGunsPanel", &UIManager::shopGunsPanel},       {"LuckyGunShop", &UIManager::luckyGunShop},
    {"LuckyOutfitShop", &UIManager::luckyOutfitShop},   {"SpinSkinGunPanel", &UIManager::spinSkinGunPanel},
    {"PopupReward", &UIManager::popupReward},           {"LegacyUpdatePanel", &UIManager::legacyUpdatePanel},
    {"ForceUpdatePanel", &UIManager::forceUpdatePanel}, {"RatePanel", &UIManager::ratePanel},
    {"TransitionPanel", &UIManager::transitionPanel},   {"Notice", &UIManager::notice},
};
} // namespace

// Compares width over height so that the whole reference area fits: a 1080x1920 reference (0.5625)
// gives 0 on a 1080x2400 screen (0.45) and 1 on a 1536x2048 screen (0.75). A zero or negative
// screen size returns before the division.
float UIManager::MatchFor(glm::vec2 reference, glm::ivec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) return 0.0f;
    return reference.x / reference.y >= float(screen.x) / float(screen.y) ? 0.0f : 1.0f;
}

// Each function holds a Ref and tests it when called, so a call after the game manager is gone
// does nothing; checkCanLoadMap then answers false.
void UIManager::RegisterWith(GameManager& gm) {
    engine::Ref<GameManager> target(&gm);
    checkCanLoadMap = [target] { return target && target->CheckCanLoadMap(); };
    loadMap = [target] {
        if (GameManager* m = target.Get()) m->LoadMap();
    };
    destroyMapCurrent = [target] {
        if (GameManager* m = target.Get()) m->DestroyMapCurrent();
    };
    tabToPlay = [target] {
        if (GameManager* m = target.Get()) m->TabToPlay();
    };
    restartGame = [target] { if (GameManager* m = target.Get()) m->RestartGame(); };
    playerReSpawn = [target] { if (GameManager* m = target.Get()) m->PlayerReSpawn(); };
    actionEndMap = [target] { if (GameManager* m = target.Get()) m->ActionEndMap(); };
    // Pre-increment, so the result includes this death: numberDie 2 becomes 3 and 3 is returned.
    // Without a game manager it answers 1.
    countDeath = [target] { return target ? ++target->numberDie : 1; };
    if (!gm.MapPanelsOrNull()) {
        MapPanelsUI* forward = gameObject()->GetComponent<MapPanelsUI>();
        if (!forward) forward = gameObject()->AddComponent<MapPanelsUI>();
        gm.SetMapPanels(forward);
    }
}

void UIManager::Awake() {
    if (canvasScaler.IsUnset()) canvasScaler = gameObject()->GetComponent<engine::ui::Canvas>();
    if (rectCanvas.IsUnset()) rectCanvas = gameObject()->GetComponent<engine::ui::RectTransform>();
    ApplyScaler();
    engine::Transform* parent = canvasScaler ? canvasScaler->transform() : transform();
    for (const engine::TemplateRef& ref : panels) {
        auto tpl = ref.Get(engine().resources());
        if (!tpl) continue; // logged by the loader
        engine::GameObject* panel = engine().Instantiate(*tpl, parent);
        if (!panel) continue;
        panel->SetName(tpl->root().name);
        bool filed = false;
        for (const Slot& s : kSlots)
            if (tpl->root().name == s.name) {
                this->*s.member = panel;
                filed = true;
            }
        if (!filed) engine::Log::Warning("UIManager: panel \"" + ref.path + "\" has no place (root \"" + tpl->root().name + "\")");
    }
    // The panels a level's end opens are made ready now, hidden: their components awake
    // (listeners added, clips loaded) and the layout's records made, so that the frame of the
    // end only shows them.
    for (engine::Ref<engine::GameObject>* p : {&winPanel, &shopGunsPanel, &luckyGunShop, &luckyOutfitShop, &spinSkinGunPanel}) {
        engine::GameObject* g = p->Get();
        if (!g || g->activeSelf()) continue;
        scene().Awaken(g);
        engine::ui::RectTransform* rt = g->GetComponent<engine::ui::RectTransform>();
        if (engine::ui::Canvas* c = canvasScaler.Get(); c && rt) c->Prepare(*rt);
    }
    // Spending with too few coins opens the coin shop.
    if (GameManager* gm = GameManager::Instance())
        gm->openCoinShop = [self = engine::Ref<UIManager>(this)] {
            // This function is stored in the game manager, so it holds a Ref and tests it rather
            // than relying on a bare this that may no longer exist.
            if (UIManager* m = self.Get()) m->SetActiveShopPanel(true);
        };
}

void UIManager::OnEnable() {
    if (engine::GameObject* p = invisiblePanel.Get()) p->SetActive(false);
}

void UIManager::LateUpdate() {
    // A desktop window can change shape; a phone screen only turns, which the game does not.
    if (engine().platform().screenSize() != scaledFor_) ApplyScaler();
}

// Records the size even when there is no canvas, so LateUpdate does not call this again every
// frame.
void UIManager::ApplyScaler() {
    scaledFor_ = engine().platform().screenSize();
    if (engine::ui::Canvas* c = canvasScaler.Get()) c->matchWidthOrHeight = MatchFor(c->referenceResolution, scaledFor_);
}

// Hiding an empty slot is silent, so callers can hide without checking first; only a request to
// show one is logged, with `what` naming the panel.
void UIManager::Show(engine::Ref<engine::GameObject>& panel, bool show, const char* what) {
    if (engine::GameObject* p = panel.Get()) p->SetActive(show);
    else if (show) engine::Log::Warning(std::string("UIManager: the ") + what + " is not part of this build yet");
}

void UIManager::SetActiveMainMenuPanel(bool show) {
    if (show) {
        // The main menu replaces everything a level or a dialog left open.
        engine::Ref<engine::GameObject>* eleven[] = {&mainMenuPanel, &shopPanel,    &gunsAndOutfitsPanel,
                                                    &settingPanel,  &dailyMissionsPanel, &pausePanel,
                                                    &revivePanel,   &winPanel,     &gamePlayPanel,
                                                    &spinPanel,     &newOutfitPanel};
        // The menu itself is in the list, so one that is already open goes off and on again.
        // Panels outside the list, such as ratePanel or popupReward, keep their state.
        for (auto* p : eleven)
            if (engine::GameObject* g = p->Get()) g->SetActive(false);
    }
    Show(mainMenuPanel, show, "main menu");
}

void UIManager::ShowRate() {
    // Two ends of frame later: the win panel and the menu it leads to have settled by then.
    StartRoutine([](engine::Ref<UIManager> self) -> engine::Routine {
        // The Ref is a parameter, not a capture: the coroutine frame keeps its own copy of a
        // parameter, while captures would die with the temporary lambda.
        co_await engine::EndOfFrame();
        co_await engine::NextFrame();
        co_await engine::EndOfFrame();
        if (UIManager* m = self.Get()) m->SetActiveRatePanel(true);
    }(engine::Ref<UIManager>(this)));
}

// Null for an empty slot and also for a clone that lacks the component, so callers must test the
// result.
MainMenuPanel* UIManager::GetMainMenu() const {
    engine::GameObject* g = mainMenuPanel.Get();
    return g ? g->GetComponent<MainMenuPanel>() : nullptr;
}

GamePlayPanel* UIManager::GetGamePlay() const {
    engine::GameObject* g = gamePlayPanel.Get();
    return g ? g->GetComponent<GamePlayPanel>() : nullptr;
}

} // namespace slowshot
