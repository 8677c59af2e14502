#pragma once
// The shipped character templates in a real engine: physics, skeletons, the gun table
// (through the game manager, on a private profile) and the pools.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/GameManager.h"
#include "autoplay/GameTypes.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/SmartPool.h"
#include "gameplay/player/GunController.h"
#include "gameplay/player/RefCharacter.h"

namespace slowshot::testing {

constexpr float kFrame = 0.02f;

class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "slowshot-rig-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline engine::EngineConfig RigConfig(const std::filesystem::path& data, engine::VideoMode video = engine::VideoMode::Null,
                                      glm::ivec2 size = {320, 240}) {
    engine::EngineConfig c;
    c.deterministic = true;
    c.dataDirectory = data;
    c.platform.video = video;
    c.platform.size = size;
    return c;
}

class RigTest : public ::testing::Test {
protected:
    ScratchDirectory data;
    std::unique_ptr<engine::Engine> owned = std::make_unique<engine::Engine>(RigConfig(data.path()));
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
