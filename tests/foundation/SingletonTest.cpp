/*
 * Checks the life of a singleton component: created on first request, taken from the scene if
 * already placed there, and gone for good once destroyed within a run. The tests in the fixture
 * each get their own engine, while the last one builds two in turn to show that the destroyed
 * state does not carry over.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/SingletonDontDestroy.h"

using namespace slowshot;

using namespace engine;

namespace {

class RadioManager : public SingletonDontDestroy<RadioManager> {};

class SingletonTest : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.scene();
};

TEST_F(SingletonTest, CreatesOnePersistentInstanceOnFirstRequest) {
    RadioManager* first = RadioManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "[singleton]RadioManager");
    EXPECT_EQ(RadioManager::Instance(), first);
    scene.Clear(true); // a scene reload keeps it
    EXPECT_EQ(RadioManager::Instance(), first);
}

TEST_F(SingletonTest, UsesTheInstancePlacedInTheScene) {
    RadioManager* placed = scene.CreateObject("Radio")->AddComponent<RadioManager>();
    EXPECT_EQ(RadioManager::Instance(), placed);
    // No object under the generated name means the request created nothing beside the placed one.
    EXPECT_EQ(scene.Find("[singleton]RadioManager"), nullptr);
}

TEST_F(SingletonTest, TwoPlacedInstancesLogTheErrorAndUseTheFirst) {
    LogCapture log;
    RadioManager* a = scene.CreateObject("A")->AddComponent<RadioManager>();
    scene.CreateObject("B")->AddComponent<RadioManager>();
    EXPECT_EQ(RadioManager::Instance(), a);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                             "Reopening the scene might fix it."));
}

TEST_F(SingletonTest, AfterTheInstanceIsDestroyedRequestsWarnAndReturnNull) {
    RadioManager* r = RadioManager::Instance();
    scene.DestroyImmediate(r->gameObject());
    // Capturing starts after the destruction, so the warning found below comes from the request
    // itself.
    LogCapture log;
    EXPECT_EQ(RadioManager::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[Singleton] Instance 'RadioManager' already destroyed on application quit. Won't create "
                             "again - returning null."));
    EXPECT_EQ(scene.Find("[singleton]RadioManager"), nullptr);
}

TEST_F(SingletonTest, ADuplicateRemovingItselfLeavesTheInstanceReachable) {
    RadioManager* r = RadioManager::Instance();
    GameObject* dup = scene.CreateObject("Duplicate");
    dup->AddComponent<RadioManager>();
    // Destroying a duplicate must not count as destroying the singleton; otherwise the next
    // request would return null, as in the test above.
    scene.DestroyImmediate(dup);
    EXPECT_EQ(RadioManager::Instance(), r);
}

TEST(SingletonRunTest, EveryEngineStartsAfresh) {
    {
        // The inner scope makes the first engine end before the second begins.
        Engine first;
        RadioManager::Instance();
    } // the engine's end destroys the instance: that run is over
    Engine second;
    LogCapture log;
    EXPECT_NE(RadioManager::Instance(), nullptr);
    // A leftover destroyed state would show up here as the warning about not creating the instance
    // again.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

} // namespace
