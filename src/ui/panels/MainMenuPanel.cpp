/*
 * Runs the main menu: its buttons, badges, level strip and outfit showcase. Awake makes the
 * subscriptions and button bindings once; each OnEnable refreshes the badges, rebuilds the strip
 * from the pool and queues the showcase for the end of the frame, and OnDisable returns the
 * strip's entries. Outfit changes go through SetUIOutfitInmain, which keeps idCurrentViewOutfit,
 * the id that the arrows and the try button work from. Starting a level passes the map check, the
 * internet check and the transition before the panels swap.
 */
#include "ui/panels/MainMenuPanel.h"

#include <string>

#include "core/ConfigTables.h"
#include "core/DailyMissions.h"
#include "core/GameManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "foundation/RxManager.h"
#include "foundation/SmartPool.h"
#include "services/ads/CheckInternet.h"
#include "services/analytics/FirebaseManager.h"
#include "ui/panels/LevelChildUI.h"
#include "ui/panels/PlayerUI.h"
#include "ui/panels/SpinPanel.h"
#include "ui/panels/UIManager.h"

namespace slowshot {

namespace {
// The owner goes with the listener, as in the other panels' AddListener calls; a button that is
// not assigned is skipped.
void Bind(const engine::Ref<engine::ui::Button>& button, engine::Component* owner, std::function<void()> fn) {
    if (engine::ui::Button* b = button.Get()) b->onClick.AddListener(std::move(fn), owner);
}
UIManager* Ui() { return UIManager::Instance(); }
} // namespace

bool MainMenuPanel::IsBossLevel(int level) {
    // The commas on both sides make the match exact: ",5," is not found in ",15,50,". The list
    // therefore needs a comma before its first number and after its last.
    return std::string(numberLevelHaveBoss).find("," + std::to_string(level) + ",") != std::string::npos;
}

void MainMenuPanel::Awake() {
    RxManager::CheckCoinDailyFree.Subscribe([this](bool canClaim) {
        if (engine::GameObject* b = iconNotiFreeCoinDaily.Get()) b->SetActive(canClaim);
    }).AddTo(this);
    // An outfit won or bought while the menu shows (the new-outfit panel, a coin pack) is the
    // one the showcase shows, not the locked one it showed before.
    RxManager::SetCurrentOutfit.Subscribe([this](int id) {
        // The id test also stops a loop: SetUIOutfitInmain stores the viewed id before it equips
        // the outfit, so an event raised by that equip finds the same id here and ends.
        if (gameObject()->activeInHierarchy() && id != idCurrentViewOutfit) SetUIOutfitInmain(id);
    }).AddTo(this);
    Bind(buttonMission, this, [] { Ui()->SetActiveDailyMissionsPanel(true); });
    Bind(buttonSpin, this, [] { Ui()->SetActiveSpinPanel(true); });
    Bind(buttonShop, this, [] { Ui()->SetActiveShopPanel(true); });
    Bind(buttonGunsAndOutfits, this, [] { Ui()->SetActiveGunsAndOutfitsPanel(true); });
    Bind(buttonSetting, this, [] { Ui()->SetActiveSettingPanel(true); });
    Bind(buttonTapToPlay, this, [this] { OnclickButtonTapToPlay(); });
    Bind(buttonTrySkin, this, [this] { OnclickTrySkin(); });
    Bind(buttonRight, this, [this] { OnclickRight(); });
    Bind(buttonLeft, this, [this] { OnclickLeft(); });
}

void MainMenuPanel::RefreshButtons() {
    // A button whose screen is not built yet shows, disabled.
    UIManager* ui = Ui();
    auto enable = [](const engine::Ref<engine::ui::Button>& b, bool on) {
        if (engine::ui::Button* x = b.Get()) x->interactable = on;
    };
    enable(buttonMission, ui && UIManager::Has(ui->dailyMissionsPanel));
    enable(buttonSpin, ui && UIManager::Has(ui->spinPanel));
    enable(buttonShop, ui && UIManager::Has(ui->shopPanel));
    enable(buttonGunsAndOutfits, ui && UIManager::Has(ui->gunsAndOutfitsPanel));
    enable(buttonSetting, ui && UIManager::Has(ui->settingPanel));
}

void MainMenuPanel::OnEnable() {
    RefreshButtons();
    CheckNotiSpin();
    CheckNotiMission();
    engine().platform().audio().mixer().TransitionTo(snapshotMain, 1.0f);
    SetUIListLevel();
    // The tile publishes its state on CheckCoinDailyFree, and the subscription made in Awake turns
    // that into the badge. The tile's own count-down publishes there too when the wait ends.
    if (ButtonFreeCoin* free = buttonFreeCoin.Get()) free->CheckNotiFormMainMenuPanel();
    SetIDOutfitInMain();
}

void MainMenuPanel::OnDisable() {
    // Being destroyed with its entries: they go with it (a despawn would move them out of the dying tree).
    if (gameObject()->IsBeingDestroyed()) return;
    engine::Transform* list = listChildUILevel.Get();
    SmartPool* pool = SmartPool::Instance();
    if (!list) return;
    // Each pass must take the first entry out of the list, or the loop would not end. An empty
    // list also matters to SetUIListLevel, which only adds entries.
    while (list->childCount() > 0) {
        engine::GameObject* entry = list->GetChild(0)->gameObject();
        if (pool) pool->Despawn(entry);
        else scene().DestroyImmediate(entry);
    }
}

void MainMenuPanel::CheckNotiSpin() {
    // On exactly while a free spin waits; without a wheel there is nothing to announce.
    engine::GameObject* badge = imageNotiSpin.Get();
    if (!badge) return;
    UIManager* ui = Ui();
    engine::GameObject* wheel = ui ? ui->spinPanel.Get() : nullptr;
    // A missing manager, wheel or SpinPanel component all end as null, which turns the badge off
    // below.
    SpinPanel* spin = wheel ? wheel->GetComponent<SpinPanel>() : nullptr;
    badge->SetActive(spin && spin->CheckNoti());
}

void MainMenuPanel::CheckNotiMission() {
    engine::GameObject* badge = imageNotiMission.Get();
    GameManager* gm = GameManager::Instance();
    if (!badge) return;
    if (!gm) {
        badge->SetActive(false);
        return;
    }
    // Built for this one check; the missions panel keeps an object of its own.
    DailyMissions missions(*gm, engine().settings(), engine().random());
    // A new day's set is drawn as the menu first shows that day, so what the player does from
    // then on counts for it even before the panel is opened.
    if (gm->CanCreateNewDailyMission()) missions.Refresh(ConfigTables::LoadCSVDataMissions(engine().resources()));
    badge->SetActive(missions.AnyClaimable());
}

void MainMenuPanel::SetUIListLevel() {
    GameManager* gm = GameManager::Instance();
    engine::Transform* list = listChildUILevel.Get();
    auto tpl = levelChildUI.Get(engine().resources());
    SmartPool* pool = SmartPool::Instance();
    if (!gm || !list || !tpl || !pool) return;
    int m = gm->Map();
    // Levels are shown in whole pages, and integer division finds the first level of the page.
    // With five entries, level 7 gives (6 / 5) * 5 + 1 = 6, so the strip runs 6-10; level 5 gives
    // 1, still the first page.
    int first = ((m - 1) / numberLevelChildInList) * numberLevelChildInList + 1;
    if (engine::ui::Text* t = textLevel.Get()) t->SetText("LEVEL " + std::to_string(m));
    for (int i = 0; i < numberLevelChildInList; ++i) {
        int n = first + i;
        engine::GameObject* g = pool->SpawnInto(tpl, list);
        if (!g) continue;
        auto* entry = g->GetComponent<LevelChildUI>();
        if (!entry) continue;
        // A pooled entry may still show the connector from its last use.
        entry->SetLine(false);
        if (n < m) {
            entry->SetFinish();
            // Only the entry just before the current level gets the connector: at level 7 that is
            // 6. When the current level opens the page, no entry has one.
            entry->SetLine(n + 1 == m);
        } else if (n == m) {
            entry->SetCurrent();
        } else {
            entry->SetUnFinish();
        }
        // Comes after the state is set, because a boss entry turns the unfinished background on
        // over it.
        entry->IsMapBoss(IsBossLevel(n), n);
    }
}

void MainMenuPanel::SetIDOutfitInMain() { StartRoutine(ShowcaseAtEndOfFrame()); }

engine::Routine MainMenuPanel::ShowcaseAtEndOfFrame() {
    co_await engine::EndOfFrame();
    // Whatever paused or slowed the game, the menu runs at normal speed.
    time().timeScale = 1.0f;
    GameManager* gm = GameManager::Instance();
    if (!gm) co_return;
    // An outfit on trial comes first; otherwise the showcase offers a random one that is still
    // locked.
    if (gm->CheckHaveKeyIDOutfitTrying()) SetUIOutfitInmain(gm->GetIDOutfitTrying());
    else SetUIOutfitInmain(gm->GetRandomOutfitNotYetUnlock().id);
}

// Shows an outfit and brings the save, the try button and the caption in line with it. Viewing an
// unlocked outfit also equips it, so paging with the arrows changes what the player wears; a
// locked one is only shown.
void MainMenuPanel::SetUIOutfitInmain(int idOutfit) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (PlayerUI* p = playerUI.Get()) p->ShowSkin(idOutfit);
    // Stored before the equip below, as the SetCurrentOutfit subscription compares against it.
    idCurrentViewOutfit = idOutfit;
    bool unlocked = gm->CheckUnlockOutfit(idOutfit);
    if (unlocked && gm->GetIDCurrentOutfit() != idOutfit) gm->SetIDCurrentOutfit(idOutfit);
    bool trying = gm->CheckHaveKeyIDOutfitTrying() && gm->GetIDOutfitTrying() == idOutfit;
    // Offered only for an outfit that is neither owned nor already on trial.
    if (engine::ui::Button* b = buttonTrySkin.Get()) b->gameObject()->SetActive(!unlocked && !trying);
    if (engine::ui::Text* t = textOutfit.Get()) {
        const DataOutfit& o = gm->GetDataOutfitById(idOutfit);
        // Premium is tested first, so a premium outfit reads PREMIUM even once it is unlocked.
        const char* kind = o.typeOfOutfits == TypeOfOutfits::PremiumSkin ? "PREMIUM" : unlocked ? "OWNED" : "LOCKED";
        t->SetText(o.name + "  <color=#FFD23F>" + kind + "</color>");
    }
}

void MainMenuPanel::OnclickRight() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->dataOutfits.empty()) return;
    int id = idCurrentViewOutfit + 1;
    // Ids are treated as positions from 0 to size - 1, and paging wraps: with 10 outfits, right
    // from 9 gives 0 and left from 0 gives 9.
    if (id >= int(gm->dataOutfits.size())) id = 0;
    SetUIOutfitInmain(id);
}

void MainMenuPanel::OnclickLeft() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->dataOutfits.empty()) return;
    int id = idCurrentViewOutfit - 1;
    if (id < 0) id = int(gm->dataOutfits.size()) - 1;
    SetUIOutfitInmain(id);
}

void MainMenuPanel::OnclickTrySkin() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The reward arrives after the video, when the menu may be gone, so the callback holds a Ref
    // and looks it up again.
    engine::Ref<MainMenuPanel> self(this);
    gm->ShowVideoReward(
        [self] {
            MainMenuPanel* p = self.Get();
            GameManager* m = GameManager::Instance();
            if (!p || !m) return;
            // Recorded before the redraw, which then finds the outfit on trial and hides the try
            // button; the level starts last.
            m->SetIDOutfitTrying(p->idCurrentViewOutfit);
            p->SetUIOutfitInmain(p->idCurrentViewOutfit);
            p->OnclickButtonTapToPlay();
        },
        FirebaseManager::RewardFor::TrySkinHome);
}

void MainMenuPanel::OnclickButtonTapToPlay() {
    UIManager* ui = Ui();
    if (!ui) return;
    // Both callbacks are set from outside this panel and may be empty, so they are tested before
    // anything starts.
    if (!ui->checkCanLoadMap || !ui->loadMap) {
        engine::Log::Warning("MainMenuPanel: no level lifecycle to start a level with");
        return;
    }
    if (!ui->checkCanLoadMap()) return; // it showed "Coming Soon!"
    // The manager is held by Ref, since this runs only after the check and the inner step only at
    // the transition; each may outlast it.
    CheckInternet::CheckInternetPlayMap([ui = engine::Ref<UIManager>(ui)] {
        // Behind the transition, at its midpoint: the level starts where the menu was.
        RxManager::ActionTranstion.Publish([ui] {
            UIManager* m = ui.Get();
            if (!m) return;
            if (FirebaseManager* f = FirebaseManager::Instance())
                if (GameManager* gm = GameManager::Instance()) f->LogLevelStart(gm->Map());
            // The HUD is enabled before the level loads, so its magazine row and bullet count are
            // ready by then. Hiding the menu runs its OnDisable, which empties the level strip.
            m->SetActiveGamePlayPanel(true);
            m->SetActiveMainMenuPanel(false);
            // Tested again because time has passed since the check at the press.
            if (m->loadMap) m->loadMap();
        });
    });
}

} // namespace slowshot
