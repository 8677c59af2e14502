#pragma once
// The shipped game on a fresh profile, played through the real level flow on fixed steps.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "autoplay/GameTypes.h"
#include "autoplay/MapRun.h"
#include "core/GameManager.h"
#include "core/Map.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "gameplay/actions/ActionTypes.h"
#include "gameplay/hazards/TutorialTrigger.h"
#include "gameplay/player/CameraUtilityTypes.h"
#include "gameplay/player/PlayerController.h"

#include "support/EngineConfigIn.h"

using namespace slowshot;

/// A deterministic engine on `profile` that knows the game's own types (levels, actions,
/// cameras): what loading the shipped levels needs. Its audio keeps time without a device
/// unless a test asks for SDL's (dummy) driver.
inline std::unique_ptr<engine::Engine> MakeShippedGameEngine(const std::filesystem::path& profile,
                                                             engine::AudioMode audio = engine::AudioMode::Silent) {
    engine::EngineConfig config = ConfigIn(profile);
    config.platform.audio = audio;
    auto engine = std::make_unique<engine::Engine>(config);
    RegisterGameTypes(engine->types());
    slowshot::RegisterActionTypes(engine->types());
    slowshot::RegisterCameraUtilityTypes(engine->types());
    return engine;
}

class ShippedGame : public ::testing::Test {
protected:
    void SetUp() override {
        engine = MakeShippedGameEngine(profile.path(), audio);
        RegisterMapRunTypes(engine->types());
        run = std::make_unique<MapRun>(*engine);
    }
    void TearDown() override {
        run.reset();
        engine.reset();
    }

    /// Loads the first scene; level 0 keeps the profile's counter.
    void Begin(int level, bool autoPlay) {
        std::string error;
        ASSERT_TRUE(run->Begin(level, autoPlay, error)) << error;
    }
    /// Steps until `done` holds; false when it never did within `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            run->Step();
        }
        return done();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) run->Step();
    }

    GameManager* gm() const { return GameManager::Instance(); }
    Map* map() const { return gm() ? gm()->currentMap.Get() : nullptr; }
    slowshot::PlayerController* player() const { return slowshot::PlayerController::Of(gm()); }
    MapAutoPanels& panels() const { return *run->panels(); }
    double now() const { return engine->time().time; }
    bool Playing() const { return player() && player()->isPlaying; }
    /// Runs until the player has reached `n` checkpoints and the segment after them is in.
    bool ReachCheckpoint(size_t n) {
        return RunUntil([&] {
            Map* m = map();
            return m && m->listCheckpoint.size() >= n && !m->IsLoadingSegment();
        });
    }

    /// Level 1's tutorial stop holds time still until a touch: runs until it holds, then
    /// touches the screen as a player would. False when no stop held or the touch did not end it.
    bool TouchThroughTutorialStop() {
        slowshot::TutorialTrigger* stop = nullptr;
        if (!RunUntil([&] {
                stop = engine->scene().FindObjectOfType<slowshot::TutorialTrigger>();
                return stop && stop->isTrigger;
            }))
            return false;
        engine->platform().input().Tap(glm::vec2(engine->platform().screenSize()) * 0.5f);
        run->Step();
        return engine->time().timeScale > 0.0f;
    }

    /// Set before SetUp by a fixture that listens to the game.
    engine::AudioMode audio = engine::AudioMode::Silent;
    TempDirectory profile;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<MapRun> run;
};
