/*
 * Runs the object pool inside a live engine: the tests spawn clones of a template, hand them back
 * and check which object comes out next. The fixture owns the engine and parses the template,
 * while the pool is reached through SmartPool::Instance(), so the engine must exist before the
 * first spawn. Two observable facts carry much of the checking: the serial in a clone's name tells
 * whether a new clone was made, and pointer equality tells whether an old one came back. The timed
 * test also ticks the engine to drive a component that despawns its own object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/DeSpawnByTime.h"
#include "foundation/PoolIdentify.h"
#include "foundation/SmartPool.h"

using namespace slowshot;

using namespace engine;

namespace {

class PoolTest : public ::testing::Test {
protected:
    // Declared first because the initialisers of scene and bullet both use it; members are built
    // in this order and torn down in reverse.
    Engine engine;
    Scene& scene = engine.scene();
    std::shared_ptr<const Template> bullet = MakeTemplate("Bullet");

    // Builds the smallest document used here, a format number and a named root, and parses it in
    // memory. A parse failure is reported without stopping the test, and the null pointer is still
    // returned.
    std::shared_ptr<const Template> MakeTemplate(const std::string& name) {
        nlohmann::json doc = {{"format", 1}, {"root", {{"name", name}}}};
        std::string error;
        auto tpl = Template::Parse(doc, name, name + ".json", engine.types(), &engine.resources(),
                                   &engine.resources().layers(), error);
        EXPECT_TRUE(tpl) << error;
        return tpl;
    }
    GameObject* Spawn(glm::vec3 at = {0, 0, 0}) {
        return SmartPool::Instance()->Spawn(bullet, at, glm::quat(1, 0, 0, 0));
    }
    void Frame() { engine.Tick(1.0f / 60.0f); }
};

TEST_F(PoolTest, ClonesAreNamedWithTwoDigitSerials) {
    std::vector<std::string> names;
    // Nothing is handed back in this loop, so each call has to clone. Twelve rounds carry the
    // serial past 09 and show the padding giving way to two real digits.
    for (int i = 0; i < 12; ++i) names.push_back(Spawn()->name());
    EXPECT_EQ(names[0], "Bullet_00");
    EXPECT_EQ(names[1], "Bullet_01");
    EXPECT_EQ(names[2], "Bullet_02");
    EXPECT_EQ(names[9], "Bullet_09");
    EXPECT_EQ(names[10], "Bullet_10");
    EXPECT_EQ(names[11], "Bullet_11");
}

TEST_F(PoolTest, ClonesLiveInTheContainerUnderThePoolObject) {
    GameObject* b = Spawn({4, 5, 0});
    Transform* container = b->transform()->parent();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->gameObject()->name(), "Bullet_pool");
    EXPECT_EQ(container->parent(), SmartPool::Instance()->transform());
    EXPECT_EQ(SmartPool::Instance()->gameObject()->name(), "[singleton]SmartPool");
    EXPECT_EQ(b->transform()->position(), glm::vec3(4, 5, 0));
    ASSERT_NE(b->GetComponent<PoolIdentify>(), nullptr);
    EXPECT_EQ(b->GetComponent<PoolIdentify>()->pool.lock().get(), SmartPool::Instance()->FindPool(bullet.get()));
}

TEST_F(PoolTest, DespawnThenSpawnReusesTheInstanceAtTheNewPose) {
    GameObject* b = Spawn({1, 1, 0});
    SmartPool::Instance()->Despawn(b);
    EXPECT_FALSE(b->activeSelf());
    glm::quat turned = Transform::FromEuler({0, 0, 90});
    GameObject* again = SmartPool::Instance()->Spawn(bullet, {7, -2, 0}, turned);
    EXPECT_EQ(again, b);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_NEAR(glm::distance(again->transform()->position(), glm::vec3(7, -2, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(again->transform()->eulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(Spawn()->name(), "Bullet_01"); // the stack is empty again: a new clone
}

TEST_F(PoolTest, DestroyedStackEntriesAreSkipped) {
    GameObject* a = Spawn();
    GameObject* b = Spawn();
    GameObject* c = Spawn();
    for (GameObject* g : {a, b, c}) SmartPool::Instance()->Despawn(g);
    // c is on top; destroy it and a, keep b.
    scene.DestroyImmediate(c);
    scene.DestroyImmediate(a);
    // Spawning skips the dead c and takes b, leaving only the dead a. The next spawn finds nothing
    // usable and clones with serial 03, since 00 to 02 are used up.
    EXPECT_EQ(Spawn(), b);
    GameObject* fresh = Spawn();
    EXPECT_EQ(fresh->name(), "Bullet_03"); // every stacked entry was dead: a fresh clone
}

TEST_F(PoolTest, DespawnTwiceKeepsOneStackEntry) {
    GameObject* b = Spawn();
    SmartPool::Instance()->Despawn(b);
    SmartPool::Instance()->Despawn(b);
    EXPECT_EQ(Spawn(), b);
    EXPECT_NE(Spawn(), b); // b is in use: the second spawn must not hand it out again
}

TEST_F(PoolTest, DespawningAnObjectNoPoolMadeDestroysItWithAnError) {
    LogCapture log;
    GameObject* stray = scene.CreateObject("Stray");
    // The reference turns false once its object is destroyed, so the check below never touches the
    // dead pointer.
    Ref<GameObject> ref(stray);
    SmartPool::Instance()->Despawn(stray);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Stray is not exist pool. It will be destroyed"));
    EXPECT_FALSE(ref);
}

TEST_F(PoolTest, ReturnPoolDespawnsEveryActiveInstance) {
    GameObject* a = Spawn();
    GameObject* b = Spawn();
    SmartPool::Instance()->ReturnPool(bullet);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    SmartPool::Instance()->ReturnPool(MakeTemplate("NeverSpawned")); // no pool: nothing happens
    GameObject* x = Spawn();
    GameObject* y = Spawn();
    // Either order passes: the order in which ReturnPool stacks the instances is not part of the
    // contract.
    EXPECT_TRUE((x == a && y == b) || (x == b && y == a));
}

TEST_F(PoolTest, DeSpawnByTimeDespawnsAfterItsTimeAndRestartsOnEachEnable) {
    struct Case { float time; int framesBefore; };
    // Frames last 1/60 s, so 29 of them leave the 0.5 s timer at about 0.483 and the thirtieth
    // ends it. With time 0 the first frame is enough.
    for (Case c : {Case{0.0f, 0}, Case{0.5f, 29}}) {
        GameObject* b = Spawn();
        auto* timer = b->AddComponent<DeSpawnByTime>();
        timer->time = c.time;
        // AddComponent enabled it: re-enable through the pool to start the countdown the usual way.
        SmartPool::Instance()->Despawn(b);
        ASSERT_EQ(Spawn(), b);
        for (int i = 0; i < c.framesBefore; ++i) Frame();
        EXPECT_TRUE(b->activeSelf()) << "time " << c.time;
        Frame();
        EXPECT_FALSE(b->activeSelf()) << "time " << c.time;
        // A second enable starts a new countdown of the full length.
        ASSERT_EQ(Spawn(), b);
        for (int i = 0; i < c.framesBefore; ++i) Frame();
        EXPECT_TRUE(b->activeSelf()) << "time " << c.time;
        Frame();
        EXPECT_FALSE(b->activeSelf()) << "time " << c.time;
        // Leaves a dead stack entry, so the next case gets a fresh clone without this timer on it.
        scene.DestroyImmediate(b);
    }
}

} // namespace
