/*
 * Plays a level under program control and reports how it went. MapRun sets up the scene, ticks the
 * engine in fixed steps and watches the game manager for completion, a timeout or a stall.
 * MapAutoPanels stands in for the real panels: it counts each request and, with autoPlay on,
 * answers it after a delay from its own Update. Begin must succeed before RunToEnd, since it
 * registers those panels and settles the level number that completion is measured against.
 */
#include "core/MapRun.h"

#include <chrono>
#include <cmath>

#include "core/GameManager.h"
#include "core/Map.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/RxManager.h"
#include "gameplay/player/PlayerController.h"

// --- the stand-in panels ----------------------------------------------------------------------

void MapAutoPanels::Schedule(Answer a) {
    // There is a single answer slot: a newer request replaces a waiting one and restarts the
    // delay. Without autoPlay the requests are merely counted.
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
    // Unscaled time, so the answer still comes due while the game's time scale is zero.
    wait_ -= time().unscaledDeltaTime;
    if (wait_ > 0.0f) return;
    Answer a = pending_;
    // Cleared before the answer is carried out, because the answer may schedule the next one:
    // LeaveWin opens the main menu, which schedules Play. Clearing afterwards would erase that and
    // end the automatic play.
    pending_ = Answer::None;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    switch (a) {
    case Answer::Tap: gm->TabToPlay(); break;
    case Answer::Play:
        if (gm->CheckCanLoadMap()) {
            gamePlayPanel = true;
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

void RegisterMapRunTypes(engine::TypeRegistry& types) { types.Add<MapAutoPanels>("MapAutoPanels"); }

// --- the run -------------------------------------------------------------------------------------

MapRun::~MapRun() { checkpoints_.Dispose(); }

GameManager* MapRun::gameManager() const { return GameManager::Instance(); }

// The panels object and the checkpoint subscription exist before the scene is instantiated, so no
// checkpoint goes unrecorded. On failure `error` is filled and false returned.
bool MapRun::Begin(int level, bool autoPlay, std::string& error) {
    level_ = level;
    engine::GameObject* holder = engine_.scene().CreateObject("MapAutoPanels");
    MapAutoPanels* panels = holder->AddComponent<MapAutoPanels>();
    panels->autoPlay = autoPlay;
    panels_ = panels;
    // The callback captures this run, so the destructor disposes the subscription. Numbers count
    // from 1 in the order reached.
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
    // The level to play is the stored counter, as on a player's device; the manager reads
    // it at its first frame. Level 0 keeps what the profile holds.
    if (level > 0) gm->SetMap(level);
    else level_ = gm->Map();
    gm->SetMapPanels(panels);
    return true;
}

void MapRun::Step() { engine_.Tick(kStep); }

// Ticks at least once, then tests after each step in a fixed order: completion, time limit,
// missing level, stall. Completion comes first, so a level that ends on the very step that passes
// the limit still counts as completed.
MapRunResult MapRun::RunToEnd(double maxGameSeconds) {
    MapRunResult result;
    GameManager* gm = gameManager();
    auto wallStart = std::chrono::steady_clock::now();
    double startTime = engine_.time().time;
    uint64_t startFrame = engine_.time().frameCount;
    glm::vec3 lastPosition{0.0f};
    double stillSince = startTime;
    const double kStall = 4.0;
    while (true) {
        Step();
        double now = engine_.time().time;
        // A finished level shows as a raised stored counter: playing level 5, the run is complete
        // once Map() reads 6.
        if (gm && gm->Map() > level_) {
            result.completed = true;
            break;
        }
        if (now - startTime > maxGameSeconds) {
            result.reason = "the level did not end within " + std::to_string(int(maxGameSeconds)) + " s of game time";
            break;
        }
        ::Map* map = gm ? gm->currentMap.Get() : nullptr;
        slowshot::PlayerController* player = gm ? gm->player.Get() : nullptr;
        if (!map) {
            // Having no level is normal while one loads, and then just the overall limit applies.
            // Otherwise the run gives up once more than 2 s of game time have passed since it
            // began.
            if (!gm || !gm->IsLoadingMap()) {
                if (now - startTime > 2.0) {
                    result.reason = "level " + std::to_string(level_) + " never loaded";
                    break;
                }
            }
            continue;
        }
        if (!player) continue;
        glm::vec3 p = player->transform()->position();
        bool waitingForTap = !player->isPlaying && !player->isRunNextMap;
        // Standing still is fine while waiting for the tap or once the map is finished, so these
        // restart the stall clock just as movement does. If the player last moved at 10 s, the run
        // fails on the first step past 14 s.
        if (glm::length(p - lastPosition) > 1e-4f || waitingForTap || gm->IsMapFinished()) {
            lastPosition = p;
            stillSince = now;
        } else if (now - stillSince > kStall) {
            char where[64];
            std::snprintf(where, sizeof where, "x = %.2f, y = %.2f", p.x, p.y);
            // The likeliest cause is named first: a segment still queued explains a waiting
            // player, then death, and what remains is a plain stop.
            if (map->IsLoadingSegment())
                result.reason = "a checkpoint segment never loaded (the player waits at " + std::string(where) + ")";
            else if (player->isDie)
                result.reason = "the player died at " + std::string(where);
            else
                result.reason = "the player stopped short of the end at " + std::string(where);
            break;
        }
    }
    // Game time and frames are differences from the start of this call, while wallMs measures the
    // real time the same steps took.
    result.gameSeconds = engine_.time().time - startTime;
    result.frames = engine_.time().frameCount - startFrame;
    result.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    result.checkpoints = reached_;
    return result;
}
