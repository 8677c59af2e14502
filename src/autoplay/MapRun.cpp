#include "autoplay/MapRun.h"

#include <chrono>
#include <cmath>

#include "autoplay/AutoplayBot.h"
#include "core/GameManager.h"
#include "core/Map.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "foundation/RxManager.h"
#include "gameplay/player/PlayerController.h"
#include "ui/panels/UIManager.h"

namespace slowshot {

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
