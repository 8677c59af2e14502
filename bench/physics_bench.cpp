// Physics cost in a level's worst moments, on the real Box2D world:
//  - BM_LineCasts: 200 bullet line casts in one frame against 50 characters with 8 hit
//    boxes each (kinematic triggers, as the rig sets them up) plus walls and mirrors.
//    Time per iteration = one frame's casts.
//  - BM_Step: one fixed step of a world of 300 bodies: 10 ragdolls of 10 hinged parts
//    thrown about, 160 kinematic hit boxes moved by code every step (bones), 40 dynamic
//    crates, all on a floor. Time per iteration = one step (sync, solve, write back, triggers).
// Goal for each: under 0.5 ms. allocs_per_iteration counts heap allocations (goal: 0).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"


namespace {
using namespace engine;

constexpr int kHitBoxLayer = 9;
constexpr int kWallLayer = 8;
constexpr int kDeadLayer = 7;

GameObject* Make(Scene& scene, const char* name, glm::vec2 at, int layer, Transform* parent = nullptr) {
    GameObject* g = scene.CreateObject(name, parent);
    g->SetLayer(layer);
    g->transform()->SetPosition(glm::vec3(at, 0.0f));
    return g;
}

void AddBox(GameObject* g, glm::vec2 size, bool trigger) {
    auto* b = g->AddComponent<BoxCollider2D>();
    b->SetSize(size);
    b->SetIsTrigger(trigger);
}

// A stick figure's eight hit boxes, each on its own kinematic body under the character.
std::vector<GameObject*> AddCharacter(Scene& scene, glm::vec2 at) {
    static const struct { glm::vec2 offset, size; } kBoxes[8] = {
        {{0.0f, 1.7f}, {0.35f, 0.35f}}, {{0.0f, 1.1f}, {0.4f, 0.7f}},  {{-0.3f, 1.2f}, {0.15f, 0.4f}},
        {{0.3f, 1.2f}, {0.15f, 0.4f}},  {{-0.3f, 0.8f}, {0.12f, 0.35f}}, {{0.3f, 0.8f}, {0.12f, 0.35f}},
        {{-0.12f, 0.35f}, {0.18f, 0.7f}}, {{0.12f, 0.35f}, {0.18f, 0.7f}}};
    GameObject* root = Make(scene, "Enemy", at, 0);
    std::vector<GameObject*> parts;
    for (const auto& b : kBoxes) {
        GameObject* g = Make(scene, "HitBox", at + b.offset, kHitBoxLayer, root->transform());
        g->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        AddBox(g, b.size, true);
        parts.push_back(g);
    }
    return parts;
}

void AddFloorAndWalls(Scene& scene, float width) {
    auto* floor = Make(scene, "Floor", {width * 0.5f, -0.5f}, kWallLayer);
    AddBox(floor, {width + 20.0f, 1.0f}, false);
    for (float x = 5.0f; x < width; x += 25.0f) AddBox(Make(scene, "Wall", {x, 3.0f}, kWallLayer), {0.5f, 6.0f}, false);
    for (float x = 17.0f; x < width; x += 40.0f) {
        GameObject* m = Make(scene, "Mirror", {x, 6.0f}, 15);
        m->transform()->SetRotation(Transform::FromEuler({0, 0, 30}));
        AddBox(m, {3.0f, 0.1f}, false);
    }
}

void BM_LineCasts(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scene();
    PhysicsWorld& physics = engine.physics();
    const float width = 150.0f;
    AddFloorAndWalls(scene, width);
    for (int i = 0; i < 50; ++i) AddCharacter(scene, {2.0f + float(i) * 3.0f, 0.0f});
    physics.Step(0.02f);

    // Bullets in flight: each frame's segment is 0.5-2.5 units long (speed x frame time at
    // any slow-motion scale), aimed across the characters' heights.
    struct Segment { glm::vec2 a, b; };
    std::vector<Segment> segments;
    Random& random = engine.random();
    for (int i = 0; i < 200; ++i) {
        glm::vec2 a{random.Range(0.0f, width), random.Range(0.0f, 2.2f)};
        float angle = random.Range(-0.3f, 0.3f) + (random.Range(0, 2) == 0 ? 0.0f : 3.14159f);
        float length = random.Range(0.5f, 2.5f);
        segments.push_back({a, a + length * glm::vec2(std::cos(angle), std::sin(angle))});
    }
    const LayerMask mask = LayerMask::Of(kHitBoxLayer).With(kWallLayer);
    std::vector<RaycastHit2D> hits;
    hits.reserve(64);
    size_t totalHits = 0;
    for (auto& s : segments) totalHits += physics.LinecastAll(s.a, s.b, mask, hits);
    uint64_t before = gAllocations.load();
    uint64_t frames = 0;
    for (auto _ : state) {
        for (auto& s : segments) physics.LinecastAll(s.a, s.b, mask, hits);
        benchmark::DoNotOptimize(hits.data());
        ++frames;
    }
    state.counters["allocs_per_iteration"] = double(gAllocations.load() - before) / double(frames);
    state.counters["hits_per_frame"] = double(totalHits);
    state.counters["colliders"] = double(physics.colliderCount());
}
BENCHMARK(BM_LineCasts)->Unit(benchmark::kMicrosecond);

struct Ragdoll {
    std::vector<Rigidbody2D*> parts;
};

Ragdoll AddRagdoll(Scene& scene, glm::vec2 at) {
    Ragdoll r;
    GameObject* root = Make(scene, "Ragdoll", at, 0);
    // Torso, head and two limbs of two parts each, plus feet: ten hinged parts.
    static const struct { glm::vec2 offset, size; int parent; glm::vec2 anchor; } kParts[10] = {
        {{0, 1.1f}, {0.4f, 0.7f}, -1, {0, 0}},         {{0, 1.7f}, {0.35f, 0.35f}, 0, {0, -0.17f}},
        {{-0.3f, 1.2f}, {0.15f, 0.4f}, 0, {0, 0.2f}},  {{-0.3f, 0.8f}, {0.12f, 0.35f}, 2, {0, 0.17f}},
        {{0.3f, 1.2f}, {0.15f, 0.4f}, 0, {0, 0.2f}},   {{0.3f, 0.8f}, {0.12f, 0.35f}, 4, {0, 0.17f}},
        {{-0.12f, 0.55f}, {0.18f, 0.4f}, 0, {0, 0.2f}}, {{-0.12f, 0.15f}, {0.16f, 0.4f}, 6, {0, 0.2f}},
        {{0.12f, 0.55f}, {0.18f, 0.4f}, 0, {0, 0.2f}},  {{0.12f, 0.15f}, {0.16f, 0.4f}, 8, {0, 0.2f}}};
    for (const auto& p : kParts) {
        GameObject* g = Make(scene, "Part", at + p.offset, kDeadLayer, root->transform());
        auto* rb = g->AddComponent<Rigidbody2D>();
        AddBox(g, p.size, false);
        if (p.parent >= 0) {
            auto* h = g->AddComponent<HingeJoint2D>();
            h->connectedBody = r.parts[size_t(p.parent)];
            h->anchor = p.anchor;
            h->useLimits = true;
            h->lowerAngle = -80.0f;
            h->upperAngle = 80.0f;
        }
        r.parts.push_back(rb);
    }
    return r;
}

void Throw(Ragdoll& r, Random& random) {
    for (Rigidbody2D* rb : r.parts) rb->SetVelocity({random.Range(-6.0f, 6.0f), random.Range(4.0f, 12.0f)});
}

void BM_Step(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scene();
    PhysicsWorld& physics = engine.physics();
    Random& random = engine.random();
    const float width = 60.0f;
    AddFloorAndWalls(scene, width);
    std::vector<Ragdoll> ragdolls;
    for (int i = 0; i < 10; ++i) ragdolls.push_back(AddRagdoll(scene, {3.0f + float(i) * 5.5f, 2.0f}));
    std::vector<GameObject*> hitBoxes;
    for (int i = 0; i < 20; ++i)
        for (GameObject* g : AddCharacter(scene, {2.0f + float(i) * 2.9f, 0.2f})) hitBoxes.push_back(g);
    for (int i = 0; i < 40; ++i) {
        GameObject* crate = Make(scene, "Crate", {1.0f + float(i) * 1.45f, 4.0f + float(i % 3)}, 0);
        crate->AddComponent<Rigidbody2D>();
        AddBox(crate, {0.6f, 0.6f}, false);
    }
    for (Ragdoll& r : ragdolls) Throw(r, random);
    for (int i = 0; i < 10; ++i) physics.Step(0.02f);

    uint64_t allocations = 0;
    uint64_t steps = 0;
    float t = 0.0f;
    for (auto _ : state) {
        if (steps % 50 == 0) { // a new blast every second keeps the ragdolls awake
            state.PauseTiming();
            for (Ragdoll& r : ragdolls) Throw(r, random);
            state.ResumeTiming();
        }
        // The bones move the hit boxes every step, as the animation does.
        t += 0.02f;
        for (size_t i = 0; i < hitBoxes.size(); ++i) {
            Transform* tr = hitBoxes[i]->transform();
            glm::vec3 p = tr->localPosition;
            p.y += 0.01f * std::sin(t * 6.0f + float(i));
            tr->localPosition = p;
        }
        uint64_t before = gAllocations.load();
        physics.Step(0.02f);
        allocations += gAllocations.load() - before;
        ++steps;
    }
    state.counters["allocs_per_iteration"] = double(allocations) / double(steps);
    state.counters["bodies"] = double(physics.bodyCount());
    state.counters["trigger_pairs"] = double(physics.triggerPairCount());
}
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
