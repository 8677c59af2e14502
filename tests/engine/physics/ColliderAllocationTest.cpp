// A laser resizes its beam's box every frame: a collider in the world takes a new size,
// radius or segment without allocating (the refusal's message is written only on a refusal).
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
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
