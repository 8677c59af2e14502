#pragma once
// Enemy soldiers from the shipped templates in a real engine: Box2D world, skeletons, the
// gun table through the game manager on a private profile, and the pools. The player is
// a stand-in with what the soldiers rely on: a kinematic body on layer 10 (the live
// player) tagged "Player", and its aim centre, the child "Center".
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "autoplay/GameTypes.h"
#include "core/GameManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/SmartPool.h"
#include "gameplay/enemies/Bullet.h"
#include "gameplay/enemies/EnemyController.h"
#include "gameplay/enemies/EnemyTypes.h"
#include "gameplay/player/RefCharacter.h"

#include "support/EngineConfigIn.h"
#include "support/TempDirectory.h"

namespace slowshot::testing {

constexpr float kStep = 0.02f; // one physics step per frame at time scale 1

inline const char* kEnemyBulletPath = "Prefabs/Bullets/BulletEnemy";
inline const char* kPlayerBulletPath = "Prefabs/Bullets/BulletPlayer";
inline const char* kBloodPath = "Prefabs/Effects/Blood";
inline const char* kLabelPath = "Prefabs/Effects/TextHeadShot";

class EnemyTest : public ::testing::Test {
protected:
    explicit EnemyTest(engine::VideoMode video = engine::VideoMode::Null)
        : owned(std::make_unique<engine::Engine>(ConfigIn(data.path(), video, {480, 320}))) {
        RegisterGameTypes(engine.types());
        RegisterEnemyTypes(engine.types());
    }

    TempDirectory data{"slowshot-enemy"};
    std::unique_ptr<engine::Engine> owned;
    engine::Engine& engine = *owned;
    engine::Scene& scene = engine.scene();
    /// Game seconds at which each shot left the muzzle (filled by Frames).
    std::vector<double> shotTimes;

    GameManager& manager() { return *GameManager::Instance(); }

    /// One frame of `kStep` real seconds; records the game time of new shots of `watch`.
    void Frames(int n = 1, EnemyController* watch = nullptr) {
        for (int i = 0; i < n; ++i) {
            const int before = watch ? watch->shotsFired() : 0;
            engine.Tick(kStep);
            if (watch)
                for (int s = before; s < watch->shotsFired(); ++s) shotTimes.push_back(engine.scene().time().time);
        }
    }
    /// Frames until `seconds` more of game time have passed.
    void GameSeconds(double seconds, EnemyController* watch = nullptr) {
        const double end = scene.time().time + seconds - 1e-6;
        while (scene.time().time < end) Frames(1, watch);
    }
    double Now() { return scene.time().time; }

    /// A soldier from "Prefabs/Enemies/<name>" at `at`.
    EnemyController* Enemy(const std::string& name = "EnemyStand", glm::vec2 at = {0, 0}) {
        engine::GameObject* g = engine.Instantiate("Prefabs/Enemies/" + name, nullptr, glm::vec3(at, 0.0f));
        EXPECT_TRUE(g) << name;
        return g ? g->GetComponent<EnemyController>() : nullptr;
    }

    /// The player stand-in, standing with its feet at `at` (outside every zone by default).
    engine::GameObject* Player(glm::vec2 at = {40, 0}) {
        engine::GameObject* g = scene.CreateObject("Player");
        g->SetTag("Player");
        g->SetLayer(EnemyController::kLayerPlayer);
        g->transform()->SetPosition({at, 0.0f});
        auto* body = g->AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto* box = g->AddComponent<engine::BoxCollider2D>();
        box->SetSize({0.6f, 1.8f});
        box->SetOffset({0.0f, 0.9f});
        engine::GameObject* c = scene.CreateObject("Center");
        c->transform()->SetParent(g->transform(), false);
        c->transform()->localPosition = {0.0f, 0.9f, 0.0f};
        return g;
    }
    static void MoveTo(engine::GameObject* player, glm::vec2 at) { player->transform()->SetPosition({at, 0.0f}); }
    static glm::vec3 CenterOf(engine::GameObject* player) { return player->transform()->Find("Center")->position(); }

    /// Live instances of a pooled template.
    int Live(const std::string& path) {
        Pool* pool = SmartPool::Instance()->FindPool(engine.resources().LoadTemplate(path).get());
        if (!pool || !pool->container) return 0;
        int n = 0;
        for (engine::Transform* c : pool->container->children()) n += c->gameObject()->activeSelf();
        return n;
    }
    /// The live instances of a pooled template.
    std::vector<engine::GameObject*> LiveObjects(const std::string& path) {
        std::vector<engine::GameObject*> out;
        Pool* pool = SmartPool::Instance()->FindPool(engine.resources().LoadTemplate(path).get());
        if (!pool || !pool->container) return out;
        for (engine::Transform* c : pool->container->children())
            if (c->gameObject()->activeSelf()) out.push_back(c->gameObject());
        return out;
    }

    /// A pooled player's bullet at `from`, flying towards `to` at `speed` units per second.
    Bullet* ShootFromTo(glm::vec3 from, glm::vec3 to, float speed) {
        const glm::vec2 d = glm::vec2(to - from);
        const glm::quat along = glm::angleAxis(std::atan2(d.y, d.x), glm::vec3(0, 0, 1));
        engine::GameObject* g = SmartPool::Instance()->Spawn(engine.resources().LoadTemplate(kPlayerBulletPath), from, along);
        Bullet* b = g ? g->GetComponent<Bullet>() : nullptr;
        if (b) b->speed = speed;
        return b;
    }
    /// How many of `rig`'s hit boxes the segment from `from` to `to` crosses.
    int BoxesCrossed(RefCharacter& rig, glm::vec3 from, glm::vec3 to) {
        std::vector<engine::RaycastHit2D> hits;
        engine.physics().LinecastAll(glm::vec2(from), glm::vec2(to), engine::LayerMask::All(), hits);
        int n = 0;
        for (const auto& box : rig.listTriggerBullet)
            for (const auto& h : hits)
                if (box && h.gameObject() == box->gameObject()) { ++n; break; }
        return n;
    }

    static std::string Playing(RefCharacter& rig, int track) {
        engine::TrackEntry* e = rig.skeletonAnimation->state()->GetCurrent(track);
        return e && e->animation() ? e->animation()->name : "";
    }
    /// The hit box of the rig named "HitHead" or "HitBody".
    static TriggerBullet* Box(EnemyController& e, const char* name) {
        for (const auto& b : e.refCharacter->listTriggerBullet)
            if (b && b->gameObject()->name() == name) return b.Get();
        return nullptr;
    }

    /// Distance from `p` to the line through `origin` along `dir` (2D).
    static float DistanceToLine(glm::vec3 origin, glm::vec3 dir, glm::vec3 p) {
        glm::vec2 d = glm::normalize(glm::vec2(dir));
        glm::vec2 v = glm::vec2(p - origin);
        return std::abs(d.x * v.y - d.y * v.x);
    }
};

} // namespace slowshot::testing
