#pragma once
// Hazards from the shipped templates in the real engine and Box2D world (the soldiers'
// fixture: game manager on a private profile, pools, a player stand-in on layer 10).
#include "../enemies/EnemyFixture.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/enemies/TriggerEvent.h"

namespace slowshot::testing {

inline const char* kBlastPath = "Prefabs/Hazards/Explosion";

class HazardTest : public EnemyTest {
protected:
    explicit HazardTest(engine::VideoMode video = engine::VideoMode::Null) : EnemyTest(video) {}

    engine::GameObject* Spawn(const std::string& path, glm::vec2 at) {
        engine::GameObject* g = engine.Instantiate(path, nullptr, glm::vec3(at, 0.0f));
        EXPECT_TRUE(g) << path;
        return g;
    }
    /// A plain object tagged `tag` standing for a projectile or a blast.
    engine::GameObject* Hitter(const std::string& tag, glm::vec2 at = {0, 0}) {
        engine::GameObject* g = scene.CreateObject(tag);
        g->SetTag(tag);
        g->transform()->SetPosition({at, 0.0f});
        return g;
    }
    /// A static slab with its top at `top` from x0 to x1 on the levels' ground layer, as the
    /// level generator writes the ground.
    engine::GameObject* GroundSlab(float x0, float x1, float top) {
        engine::GameObject* g = scene.CreateObject("Ground");
        const int layer = engine.physics().settings().layers.Find("Ground");
        EXPECT_GE(layer, 0) << "the project's physics settings name a Ground layer";
        g->SetLayer(layer < 0 ? 0 : layer);
        g->transform()->SetPosition({(x0 + x1) / 2, top - 1.0f, 0.0f});
        g->AddComponent<engine::BoxCollider2D>()->SetSize({x1 - x0, 2.0f});
        return g;
    }
    /// A sensor with a relay that records what reached it: a static trigger box on `layer`.
    struct Sensor {
        engine::GameObject* object = nullptr;
        std::vector<std::string> tags;
    };
    std::unique_ptr<Sensor> MakeSensor(glm::vec2 at, int layer = 0, glm::vec2 size = {0.5f, 0.5f}) {
        auto s = std::make_unique<Sensor>();
        s->object = scene.CreateObject("Sensor");
        s->object->SetLayer(layer);
        s->object->transform()->SetPosition({at, 0.0f});
        auto* body = s->object->AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto* box = s->object->AddComponent<engine::BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        Sensor* raw = s.get();
        s->object->AddComponent<TriggerEvent>()->triggerEnter = [raw](engine::GameObject* other) {
            raw->tags.push_back(other ? other->tag() : "");
        };
        return s;
    }
};

} // namespace slowshot::testing
