#include "autoplay/MapRun.h"

#include <chrono>
#include <cmath>

#include "autoplay/AutoplayBot.h"
#include "core/GameManager.h"
#include "core/Map.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/RxManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/player/PlayerController.h"
#include "ui/panels/GamePlayPanel.h"
#include "ui/panels/NewOutfitPanel.h"
#include "ui/panels/RevivePanel.h"
#include "ui/panels/WinPanel.h"
#include "ui/shop/LuckyDrawPanel.h"
#include "ui/shop/RewardChildLotery.h"
#include "ui/shop/RewardChildShopGun.h"
#include "ui/shop/ShopGunsPanel.h"
#include "ui/shop/SpinSkinGunPanel.h"
#include "ui/panels/UIManager.h"

namespace slowshot {

// --- the stand-in panels ----------------------------------------------------------------------

void MapAutoPanels::Schedule(Answer a) {
    if (!autoPlay) return;
    pending_ = a;
    wait_ = answerDelay;
}

void MapAutoPanels::SetActiveMainMenuPanel(bool active) {
    if (!active) return;
    ++mainMenus;
    Schedule(Answer::Play);
}

void MapAutoPanels::ShowTapToPlay() {
    ++tapPrompts;
    Schedule(Answer::Tap);
}

void MapAutoPanels::SetActiveRevivePanel(bool active) {
    if (!active) return;
    ++revivePanels;
    Schedule(Answer::Revive);
}

void MapAutoPanels::SetActiveWinPanel(bool active) {
    if (!active) return;
    ++winPanels;
    if (GameManager* gm = GameManager::Instance()) mapWhenWinShown = gm->Map();
    Schedule(Answer::LeaveWin);
}

void MapAutoPanels::ShowOffer(MapOffer offer) {
    offers.push_back(offer);
    // Leaving the offer at once, as its exit button does.
    if (autoPlay)
        if (GameManager* gm = GameManager::Instance()) gm->ActionEndMap();
}

void MapAutoPanels::Update() {
    if (pending_ == Answer::None) return;
    wait_ -= time().unscaledDeltaTime;
    if (wait_ > 0.0f) return;
    Answer a = pending_;
    pending_ = Answer::None;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    switch (a) {
    case Answer::Tap: gm->TabToPlay(); break;
    case Answer::Play:
        if (gm->CheckCanLoadMap()) {
            SetActiveGamePlayPanel(true); // as the menu's play button opens the HUD
            gm->LoadMap();
        }
        break;
    case Answer::Revive: gm->PlayerReSpawn(); break;
    case Answer::LeaveWin:
        // The win panel's next button: the level is gone, back to the menu, which plays on.
        gm->DestroyMapCurrent();
        SetActiveMainMenuPanel(true);
        break;
    case Answer::None: break;
    }
}

// --- the scripted player of the real shell ----------------------------------------------------------

namespace {
bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

/// Taps the centre of an object's rectangle on screen.
void TapOn(engine::Engine& e, engine::GameObject* target) {
    auto* rect = target ? target->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (rect) e.platform().input().Tap(rect->screenRect().center());
}

/// Whether `target` is what a tap at its centre reaches, not a panel shown over it (the
/// new-outfit panel that opens over the menu after a filled bar, say).
bool OnTop(engine::Engine& e, engine::GameObject* target) {
    auto* rect = target ? target->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) return false;
    engine::ui::Graphic* hit = e.ui().Raycast(rect->screenRect().center());
    return hit && hit->transform()->IsChildOf(target->transform());
}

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

void MapAutoPanels::SetActiveGamePlayPanel(bool active) {
    if (active && !gamePlayPanel)
        if (GameManager* gm = GameManager::Instance()) gm->ResetNumberBulletRemain();
    gamePlayPanel = active;
}

void MapShellPlayer::Update() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    float dt = time().unscaledDeltaTime;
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
        if (!OnTop(engine(), play ? play->gameObject() : nullptr)) {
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

void RegisterMapRunTypes(engine::TypeRegistry& types) {
    types.Add<MapAutoPanels>("MapAutoPanels");
    types.Add<MapShellPlayer>("MapShellPlayer");
    types.Add<AutoplayBot>("AutoplayBot");
}

// --- the run -------------------------------------------------------------------------------------

MapRun::~MapRun() { checkpoints_.Dispose(); }

GameManager* MapRun::gameManager() const { return GameManager::Instance(); }

bool MapRun::Begin(int level, bool autoPlay, std::string& error) {
    level_ = level;
    MapAutoPanels* panels = nullptr;
    if (!shell) {
        engine::GameObject* holder = engine_.scene().CreateObject("MapAutoPanels");
        panels = holder->AddComponent<MapAutoPanels>();
        panels->autoPlay = autoPlay;
        panels_ = panels;
    }
    checkpoints_ = RxManager::AddCheckPoint.Subscribe([this](const engine::Ref<Checkpoint>&) {
        MapRunCheckpoint c;
        c.number = int(reached_.size()) + 1;
        c.gameSeconds = engine_.time().time;
        c.frame = engine_.time().frameCount;
        reached_.push_back(c);
        if (onCheckpoint) onCheckpoint(c);
    });
    engine::GameObject* scene = engine_.Instantiate(kFirstScene);
    if (!scene) {
        error = std::string("cannot start the scene \"") + kFirstScene + "\"";
        return false;
    }
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        error = std::string("\"") + kFirstScene + "\" holds no GameManager";
        return false;
    }
    // After the scene: the panels ask for the scene's managers as they are made.
    if (shell) {
        for (const char* part : kShellTemplates)
            if (!engine_.Instantiate(part)) {
                error = std::string("cannot make \"") + part + "\" of the first scene";
                return false;
            }
    }
    // Nobody at the screen: the autoplay bot shoots what the levels throw at the player, and in
    // the shell its MapShellPlayer answers the panels (the stand-in answers them itself).
    if (autoPlay) AddShooter(shell);
    // The level to play is the stored counter, as on a player's device; the manager reads
    // it at its first frame. Level 0 keeps what the profile holds.
    if (level > 0) gm->SetMap(level);
    else level_ = gm->Map();
    // The real shell connects itself at the manager's start (GameManager::ConnectUIManager).
    if (panels) gm->SetMapPanels(panels);
    return true;
}

AutoplayBot* MapRun::AddShooter(bool answerPanels) {
    AutoplayBot* bot = engine_.scene().CreateObject("AutoplayBot")->AddComponent<AutoplayBot>();
    MapShellPlayer* answers = bot->shell();
    if (answers && answerPanels) shellPlayer_ = answers;
    else if (answers) answers->SetEnabled(false);
    return bot;
}

void MapRun::Step() { engine_.Tick(kStep); }

void MapRun::ContinueWith(int level) {
    level_ = level;
    reached_.clear();
}

MapRunResult MapRun::RunToEnd(double maxGameSeconds) {
    MapRunResult result;
    GameManager* gm = gameManager();
    auto wallStart = std::chrono::steady_clock::now();
    double startTime = engine_.time().time;
    uint64_t startFrame = engine_.time().frameCount;
    glm::vec3 lastPosition{0.0f};
    double stillSince = startTime;
    const double kStall = 4.0;
    // Between levels the end panels (the win panel's count-up, the new outfit's delayed exit,
    // the offers) may keep the next level away for a while before its play is pressed.
    const double kMapAway = 10.0;
    double lastMapAt = startTime;
    while (true) {
        Step();
        double now = engine_.time().time;
        if (gm && gm->Map() > level_) {
            result.completed = true;
            break;
        }
        if (onFrame && !onFrame(result.reason)) break;
        if (now - startTime > maxGameSeconds) {
            result.reason = "the level did not end within " + std::to_string(int(maxGameSeconds)) + " s of game time";
            break;
        }
        slowshot::Map* map = gm ? gm->currentMap.Get() : nullptr;
        slowshot::PlayerController* player = slowshot::PlayerController::Of(gm);
        if (!map) {
            // Between levels (the menu, its transition) the level may be away for a moment.
            if (!gm || !gm->IsLoadingMap()) {
                if (now - lastMapAt > kMapAway) {
                    result.reason = "level " + std::to_string(level_) + " never loaded";
                    break;
                }
            }
            continue;
        }
        lastMapAt = now;
        if (!player) continue;
        glm::vec3 p = player->transform()->position();
        bool waitingForTap = !player->isPlaying && !player->isRunNextMap;
        if (glm::length(p - lastPosition) > 1e-4f || waitingForTap || gm->IsMapFinished()) {
            lastPosition = p;
            stillSince = now;
        } else if (now - stillSince > kStall) {
            char where[64];
            std::snprintf(where, sizeof where, "x = %.2f, y = %.2f", p.x, p.y);
            if (map->IsLoadingSegment())
                result.reason = "a checkpoint segment never loaded (the player waits at " + std::string(where) + ")";
            else if (player->isDie)
                result.reason = "the player died at " + std::string(where);
            else
                result.reason = "the player stopped short of the end at " + std::string(where);
            break;
        }
    }
    result.gameSeconds = engine_.time().time - startTime;
    result.frames = engine_.time().frameCount - startFrame;
    result.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    result.checkpoints = reached_;
    return result;
}

} // namespace slowshot
