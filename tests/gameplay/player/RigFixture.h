#pragma once
// The shipped character templates in a real engine: physics, skeletons, the gun table
// (through the game manager, on a private profile) and the pools.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "autoplay/GameTypes.h"
#include "core/GameManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/SmartPool.h"
#include "gameplay/player/GunController.h"
#include "gameplay/player/RefCharacter.h"

#include "support/EngineConfigIn.h"
#include "support/TempDirectory.h"

namespace slowshot::testing {

constexpr float kFrame = 0.02f;

class RigTest : public ::testing::Test {
protected:
    TempDirectory data{"slowshot-rig"};
    std::unique_ptr<engine::Engine> owned =
        std::make_unique<engine::Engine>(ConfigIn(data.path(), engine::VideoMode::Null, {320, 240}));
    // Helpers below go through `owned`, so a fixture may replace the engine (pictures do).
    engine::Engine& engine = *owned;
    engine::Scene& scene = engine.scene();

    RigTest() { RegisterGameTypes(engine.types()); }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) owned->Tick(kFrame);
    }

    /// A character template ("Player", "Enemy", "Boss", "Hostage") at `at`; its rig.
    RefCharacter* Character(const std::string& name, glm::vec2 at = {0, 0}) {
        engine::GameObject* g = owned->Instantiate("Prefabs/Characters/" + name, nullptr, glm::vec3(at, 0.0f));
        EXPECT_TRUE(g) << name;
        return g ? g->GetComponentInChildren<RefCharacter>() : nullptr;
    }

    /// A static floor on the wall layer with its top at y = 0.
    engine::GameObject* Floor() {
        engine::GameObject* g = owned->scene().CreateObject("Floor");
        g->SetLayer(8);
        g->transform()->SetPosition({0, -0.25f, 0});
        g->AddComponent<engine::BoxCollider2D>()->SetSize({40, 0.5f});
        return g;
    }

    int Live(const std::string& path) {
        Pool* pool = SmartPool::Instance()->FindPool(owned->resources().LoadTemplate(path).get());
        if (!pool || !pool->container) return 0;
        int n = 0;
        for (engine::Transform* c : pool->container->children()) n += c->gameObject()->activeSelf();
        return n;
    }

    static std::string Playing(RefCharacter& rig, int track) {
        engine::TrackEntry* e = rig.skeletonAnimation->state()->GetCurrent(track);
        return e && e->animation() ? e->animation()->name : "";
    }
};

} // namespace slowshot::testing
