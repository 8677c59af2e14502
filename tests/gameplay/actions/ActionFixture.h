#pragma once
// A scene with the movement actions registered, and helpers to place configured actions.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "gameplay/actions/ActionTypes.h"
#include "gameplay/actions/JumpAction.h"
#include "gameplay/actions/MoveTargetAction.h"
#include "gameplay/actions/RunAction.h"
#include "gameplay/actions/SlideAction.h"
#include "gameplay/actions/SwingAction.h"
#include "gameplay/enemies/EnemyBase.h"

namespace slowshot::testing {

/// The smallest shootable object: it dies when told to.
struct TestEnemy : EnemyBase {
    void Die() { isDie = true; }
};

/// A physics body as the actions see it; remembers where it was put.
struct RecordingBody : CarriedBody {
    glm::vec2 position{-99.0f};
    int moves = 0;
    void SetBodyPosition(glm::vec2 p) override {
        position = p;
        ++moves;
    }
};

class ActionTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::Scene& scene = engine.scene();

    ActionTest() {
        RegisterActionTypes(engine.types());
        engine.types().Add<TestEnemy>("TestEnemy");
    }

    /// An action at `position`, configured by `setup` before it is enabled.
    template <class T>
    T* Place(glm::vec2 position, const std::function<void(T&)>& setup = {}) {
        engine::GameObject* g = scene.CreateObject("Action");
        g->transform()->SetPosition({position.x, position.y, 0.0f});
        g->SetActive(false);
        T* a = g->template AddComponent<T>();
        if (setup) setup(*a);
        g->SetActive(true);
        return a;
    }

    TestEnemy* Enemy(bool dead = false) {
        TestEnemy* e = scene.CreateObject("Enemy")->AddComponent<TestEnemy>();
        if (dead) e->Die();
        return e;
    }
};

} // namespace slowshot::testing
