#pragma once
// A real physics world with the shipped projectile and effect templates, and small
// stand-ins for what projectiles meet: walls on a chosen layer, mirrors, and hit boxes
// whose owner accepts a hit while alive (as the soldiers do).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "autoplay/GameTypes.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/DeSpawnByTime.h"
#include "foundation/SmartPool.h"
#include "gameplay/RigTypes.h"
#include "gameplay/enemies/Bullet.h"
#include "gameplay/enemies/BulletPlayer.h"
#include "gameplay/enemies/TriggerBullet.h"
#include "gameplay/enemies/TriggerEvent.h"

namespace slowshot::testing {

constexpr float kFrame = 0.02f; // one physics step per frame
constexpr int kLayerWall = 8;
constexpr int kLayerHitBox = 9;
constexpr int kLayerMirror = 15;

/// The owner of a hit box: counts what reached it and accepts while alive, like a soldier.
struct Owner {
    bool dead = false;
    bool dieOnHit = true;
    int hits = 0;
    int accepted = 0;
    std::string lastTag;
};

class ProjectileTest : public ::testing::Test {
protected:
    engine::Engine engine{[] {
        engine::EngineConfig c;
        c.deterministic = true;
        return c;
    }()};
    engine::Scene& scene = engine.scene();

    ProjectileTest() {
        RegisterGameTypes(engine.types());
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }

    /// A static box (no relay) on `layer`, `width` wide, centred at x.
    engine::GameObject* Wall(float x, int layer = kLayerWall, float width = 0.1f, float y = 0.0f) {
        engine::GameObject* g = scene.CreateObject("Wall");
        g->SetLayer(layer);
        g->transform()->SetPosition({x, y, 0});
        g->AddComponent<engine::BoxCollider2D>()->SetSize({width, 3.0f});
        return g;
    }

    /// A hit box as a rig carries one: a kinematic trigger box with a TriggerBullet.
    TriggerBullet* HitBox(float x, Owner& owner, bool head = false, const char* tag = "Enemy", float y = 0.0f) {
        engine::GameObject* g = scene.CreateObject(head ? "HitHead" : "HitBody");
        g->SetActive(false);
        g->SetLayer(kLayerHitBox);
        g->SetTag(tag);
        g->transform()->SetPosition({x, y, 0});
        auto* body = g->AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto* box = g->AddComponent<engine::BoxCollider2D>();
        box->SetSize({0.1f, 0.5f});
        box->SetIsTrigger(true);
        auto* tb = g->AddComponent<TriggerBullet>();
        tb->isHeadBox = head;
        tb->textHeadshot.path = "Prefabs/Effects/TextHeadShot";
        tb->effedtBlood.path = "Prefabs/Effects/Blood";
        Owner* o = &owner;
        tb->triggerEnter = [o](engine::GameObject* hitting, const TriggerBullet::Accept& accept) {
            ++o->hits;
            o->lastTag = hitting->tag();
            bool hurts = hitting->CompareTag("BulletPlayer") || hitting->CompareTag("Bullet") ||
                         hitting->CompareTag("NTN") || hitting->CompareTag("Break");
            if (!hurts || o->dead) return;
            if (o->dieOnHit) o->dead = true;
            ++o->accepted;
            accept(nullptr);
        };
        g->SetActive(true);
        return tb;
    }

    std::shared_ptr<const engine::Template> Load(const std::string& path) {
        auto t = engine.resources().LoadTemplate(path);
        EXPECT_TRUE(t) << path;
        return t;
    }

    /// A projectile from the pool at (x, y) flying at `degrees`.
    template <class B = Bullet>
    B* Shoot(const std::string& path, glm::vec2 at, float degrees = 0.0f) {
        engine::GameObject* g = SmartPool::Instance()->Spawn(
            Load(path), {at, 0.0f}, glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
        return g ? g->GetComponent<B>() : nullptr;
    }

    /// Instances of a pooled template that are live (spawned and not yet returned).
    int Live(const std::string& path) {
        Pool* pool = SmartPool::Instance()->FindPool(Load(path).get());
        if (!pool || !pool->container) return 0;
        int n = 0;
        for (engine::Transform* c : pool->container->children()) n += c->gameObject()->activeSelf();
        return n;
    }
};

inline const char* kPlayerBullet = "Prefabs/Bullets/BulletPlayer";
inline const char* kEnemyBullet = "Prefabs/Bullets/BulletEnemy";
inline const char* kImpact = "Prefabs/Effects/Impact";
inline const char* kBlood = "Prefabs/Effects/Blood";
inline const char* kLabel = "Prefabs/Effects/TextHeadShot";

} // namespace slowshot::testing
