#pragma once
// A fresh engine with the shipped player template, and paths built by the test.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "autoplay/GameTypes.h"
#include "core/GameManager.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "gameplay/actions/ActionTypes.h"
#include "gameplay/actions/JumpAction.h"
#include "gameplay/actions/RunAction.h"
#include "gameplay/player/PlayerController.h"

#include "support/EngineConfigIn.h"
#include "support/TempDirectory.h"

using namespace slowshot;

using slowshot::PlayerController;
using slowshot::StateCharacter;

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        e = std::make_unique<engine::Engine>(ConfigIn(dir.path()));
        RegisterGameTypes(e->types());
        slowshot::RegisterActionTypes(e->types());
        gm = GameManager::Instance();
        gm->SetMap(2); // no level of its own: the manager waits at the menu
        checkpoint = e->scene().CreateObject("Next checkpoint");
        FreshPlayer();
    }
    /// A new player at the origin, past its first frame, as the game manager makes one.
    void FreshPlayer() {
        if (player) e->scene().DestroyImmediate(player->gameObject());
        engine::GameObject* g = e->Instantiate("Scenes/Player");
        ASSERT_NE(g, nullptr);
        player = g->GetComponent<PlayerController>();
        ASSERT_NE(player, nullptr);
        player->PlayerReset();
        player->SetNextCheckpoint(checkpoint);
        Frames(1);
    }
    void TearDown() override { e.reset(); }

    /// An inactive action root; Add places actions under it; Ready enables them.
    engine::GameObject* Root() {
        engine::GameObject* root = e->scene().CreateObject("Actions");
        root->SetActive(false);
        return root;
    }
    template <class T> T* Add(engine::GameObject* root, glm::vec2 at) {
        engine::GameObject* g = e->scene().CreateObject("Action", root->transform());
        g->transform()->SetPosition({at.x, at.y, 0.0f});
        return g->AddComponent<T>();
    }
    slowshot::RunAction* Run(engine::GameObject* root, glm::vec2 at, glm::vec2 by) {
        auto* a = Add<slowshot::RunAction>(root, at);
        a->endPoint = by;
        return a;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e->Tick(1.0f / 60.0f);
    }
    glm::vec3 At() const { return player->transform()->position(); }
    std::string BodyAnimation() const {
        engine::TrackEntry* t = player->skeleton->state()->GetCurrent(0);
        return t && t->animation() ? t->animation()->name : std::string();
    }

    TempDirectory dir{"slowshot-player"}; // outlives the engine
    std::unique_ptr<engine::Engine> e;
    GameManager* gm = nullptr;
    PlayerController* player = nullptr;
    engine::GameObject* checkpoint = nullptr;
};
