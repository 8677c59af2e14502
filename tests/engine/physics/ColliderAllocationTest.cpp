// A laser resizes its beam's box every frame: a collider in the world takes a new size,
// radius or segment without allocating (the refusal's message is written only on a refusal).
// A soldier's death makes his ragdoll's hinges join the world, and objects with bodies leave it
// at the end of a frame: neither allocates.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

#include "support/AllocationCounter.h"

using namespace engine;

TEST(ColliderAllocation, ResizingAColliderInTheWorldAllocatesNothing) {
    Engine engine;
    auto body = [&](const char* name) {
        GameObject* g = engine.scene().CreateObject(name);
        g->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        return g;
    };
    auto* box = body("Beam")->AddComponent<BoxCollider2D>();
    auto* circle = body("Blast")->AddComponent<CircleCollider2D>();
    auto* edge = body("Floor")->AddComponent<EdgeCollider2D>();
    engine.Tick(1.0f / 60.0f); // every collider in the world
    ASSERT_TRUE(box->IsInWorld() && circle->IsInWorld() && edge->IsInWorld());

    struct Case { const char* name; std::function<bool(float)> resize; };
    const Case cases[] = {
        {"box size", [&](float k) { return box->SetSize({0.2f, 3.0f + k}); }},
        {"circle radius", [&](float k) { return circle->SetRadius(0.5f + k); }},
        {"edge points", [&](float k) { return edge->SetPoints({0.0f, 0.0f}, {2.0f + k, 0.0f}); }},
    };
    ASSERT_TRUE(CounterSeesAnAllocation());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long before = allocations.load();
        bool ok = true;
        for (int frame = 1; frame <= 10; ++frame) ok = c.resize(0.1f * float(frame)) && ok;
        EXPECT_EQ(allocations.load() - before, 0);
        EXPECT_TRUE(ok);
    }
}

TEST(ColliderAllocation, HingesJoiningAndBodiesLeavingTheWorldAllocateNothing) {
    Engine engine;
    // A ragdoll's chain of parts, each hinged to the one before; the hinges wait disabled, as
    // they do on a living soldier.
    GameObject* ragdoll = engine.scene().CreateObject("Ragdoll");
    std::vector<HingeJoint2D*> hinges;
    Rigidbody2D* previous = nullptr;
    for (int i = 0; i < 10; ++i) {
        GameObject* part = engine.scene().CreateObject("Part", ragdoll->transform());
        part->transform()->SetPosition({0.0f, 0.5f * float(i), 0.0f});
        auto* body = part->AddComponent<Rigidbody2D>();
        part->AddComponent<BoxCollider2D>()->SetSize({0.2f, 0.4f});
        auto* hinge = part->AddComponent<HingeJoint2D>();
        if (previous) hinge->connectedBody = previous;
        hinge->SetEnabled(false);
        hinges.push_back(hinge);
        previous = body;
    }
    engine.Tick(1.0f / 60.0f);
    Ref<GameObject> alive(ragdoll);

    struct Case { const char* what; std::function<void()> act; std::function<bool()> done; };
    const Case cases[] = {
        {"the hinges join",
         [&] { for (HingeJoint2D* h : hinges) h->SetEnabled(true); },
         [&] { for (HingeJoint2D* h : hinges) if (!h->IsConnected()) return false; return true; }},
        {"the ragdoll is destroyed", [&] { engine.scene().Destroy(ragdoll); }, [&] { return !alive; }},
    };
    ASSERT_TRUE(CounterSeesAnAllocation());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long before = allocations.load();
        c.act();
        for (int frame = 0; frame < 3; ++frame) engine.Tick(1.0f / 60.0f);
        EXPECT_EQ(allocations.load() - before, 0);
        EXPECT_TRUE(c.done());
    }
}
