// The follow camera on a real scene: influence math, smoothing, transitions, enable and disable.
#include <gtest/gtest.h>

#include "engine/camera/FollowCamera2D.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The members initialise in the order they are declared, and each uses the one before: engine,
// then the object in its scene, then the camera on that object. Reordering them would use an
// engine that does not exist yet.
class FollowCameraTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* cameraObject = engine.scene().CreateObject("Camera");
    FollowCamera2D* camera = cameraObject->AddComponent<FollowCamera2D>();

    void SetUp() override { cameraObject->transform()->SetPosition({0, 0, -10}); }
    // Targets lie at depth 0 while the camera sits at -10, so a follow that copied z would show
    // up.
    Transform* At(glm::vec2 p, const char* name = "Target") {
        Transform* t = engine.scene().CreateObject(name)->transform();
        t->SetPosition({p.x, p.y, 0});
        return t;
    }
    glm::vec3 Position() const { return cameraObject->transform()->position(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }
};

TEST_F(FollowCameraTest, TheGoalIsTheInfluenceWeightedCentrePerAxis) {
    struct T { glm::vec2 at; float h, v; glm::vec2 offset; };
    struct Case { const char* name; std::vector<T> targets; glm::vec2 offset; glm::vec2 goal; };
    const Case cases[] = {
        {"one target, any influence", {{{4, 2}, 0.3f, 0.3f, {}}}, {}, {4, 2}},
        {"equal influences: midpoint", {{{0, 0}, 1, 1, {}}, {{10, 4}, 1, 1, {}}}, {}, {5, 2}},
        {"three to one", {{{0, 0}, 1, 1, {}}, {{10, 8}, 3, 3, {}}}, {}, {7.5f, 6}},
        {"axes weighted apart", {{{0, 0}, 1, 0, {}}, {{10, 8}, 1, 1, {}}}, {}, {5, 8}},
        {"no vertical influence at all: y held", {{{6, 9}, 1, 0, {}}}, {}, {6, -1}},
        {"target and camera offsets", {{{2, 2}, 1, 1, {1, -1}}}, {0, 3}, {3, 4}},
        {"no targets: held", {}, {5, 5}, {-2, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->RemoveAllTargets();
        // A known starting point that differs from the other goals, so the cases that hold an axis
        // can be told from a goal of zero. With no targets the camera's offset is not added
        // either.
        camera->MoveInstantlyTo({-2, -1});
        camera->offset = c.offset;
        for (const T& t : c.targets) camera->AddTarget(At(t.at), t.h, t.v, 0.0f, t.offset);
        const glm::vec2 goal = camera->Goal();
        EXPECT_NEAR(goal.x, c.goal.x, 1e-5f);
        EXPECT_NEAR(goal.y, c.goal.y, 1e-5f);
    }
}

TEST_F(FollowCameraTest, DestroyedTargetsDropOutOfTheCentre) {
    Transform* a = At({0, 0}, "A");
    Transform* b = At({10, 10}, "B");
    camera->AddTarget(a);
    camera->AddTarget(b);
    EXPECT_EQ(camera->Goal(), glm::vec2(5, 5));
    engine.scene().DestroyImmediate(b->gameObject());
    // Correct at once, before any tick: the goal skips a destroyed target even while its entry is
    // still in the list.
    EXPECT_EQ(camera->Goal(), glm::vec2(0, 0));
    camera->AddTarget(a, 1, 1); // adding again updates, never duplicates
    // Still two, the updated A and the entry of the destroyed B, which goes only with the next
    // frame.
    EXPECT_EQ(camera->targets().size(), 2u);
    Frames(1); // the destroyed one leaves the list
    EXPECT_EQ(camera->targets().size(), 1u);
    camera->RemoveTarget(a);
    EXPECT_TRUE(camera->targets().empty());
}

TEST_F(FollowCameraTest, FollowsSmoothlyWithoutOvershootAndKeepsItsDepth) {
    Transform* player = At({10, 0});
    camera->AddTarget(player);
    float last = 0.0f;
    // 120 frames are two seconds, long enough for the smoothing to close the gap of 10 to within a
    // thousandth.
    for (int i = 0; i < 120; ++i) {
        engine.Tick(kFrame);
        const float x = Position().x;
        EXPECT_GE(x, last);   // always towards the target
        EXPECT_LE(x, 10.0f);  // never past it
        last = x;
    }
    EXPECT_NEAR(Position().x, 10.0f, 1e-3f);
    EXPECT_EQ(Position().z, -10.0f);

    camera->smoothTimeX = camera->smoothTimeY = 0.0f; // snaps
    player->SetPosition({-3, 7, 0});
    Frames(1);
    EXPECT_EQ(glm::vec2(Position()), glm::vec2(-3, 7));
}

TEST_F(FollowCameraTest, SlowMotionSlowsTheFollowUnlessItIgnoresTheTimeScale) {
    // Each run starts from the same place with one target 10 away, so the distances covered in six
    // frames can be compared directly.
    auto travelled = [&](float timeScale, bool ignore) {
        camera->RemoveAllTargets();
        camera->MoveInstantlyTo({0, 0});
        camera->ignoreTimeScale = ignore;
        engine.time().timeScale = timeScale;
        camera->AddTarget(At({10, 0}));
        Frames(6);
        return Position().x;
    };
    const float normal = travelled(1.0f, false);
    // Makes sure the camera really moved; otherwise the comparisons with this value would mean
    // little.
    EXPECT_GT(normal, 0.5f);
    // Not one fifth exactly, because smoothed motion does not grow in proportion to time. Less
    // than half is enough to show the slowdown.
    EXPECT_LT(travelled(0.2f, false), normal * 0.5f);
    EXPECT_EQ(travelled(0.0f, false), 0.0f);
    EXPECT_FLOAT_EQ(travelled(0.2f, true), normal);
}

TEST_F(FollowCameraTest, ATransitionBlendsFromTheOldCentreToTheNew) {
    // Without smoothing the camera sits on the goal itself, so the positions below show the blend
    // alone.
    camera->smoothTimeX = camera->smoothTimeY = 0.0f;
    Transform* a = At({0, 0}, "A");
    camera->AddTarget(a);
    Frames(1);
    camera->AddTarget(At({20, 0}, "B"), 1, 1, /*transitionSeconds=*/1.0f);
    EXPECT_EQ(camera->Goal().x, 0.0f); // nothing moves at once
    Frames(30);
    // The blend runs between the two centres, 0 and 10. Fading in only B's influence would instead
    // give 20 * 0.5 / 1.5, about 6.67, at this point.
    EXPECT_NEAR(Position().x, 5.0f, 1e-3f); // half way through the blend to 10 (smoothstep at 0.5)
    // One frame more than the 30 that remain, so rounding in the summed frame times cannot leave
    // the blend just short of its end.
    Frames(31);
    EXPECT_NEAR(Position().x, 10.0f, 1e-4f);

    camera->RemoveTarget(a, 0.5f);
    // Removal also starts from the present centre: 10 at first, moving to B alone at 20 over half
    // a second.
    EXPECT_NEAR(camera->Goal().x, 10.0f, 1e-4f);
    Frames(31);
    EXPECT_NEAR(Position().x, 20.0f, 1e-4f);
}

TEST_F(FollowCameraTest, DisabledItStaysWhereItIsAndMoveInstantlyStillWorks) {
    // How a level starts: camera to the start point, targets cleared, camera stopped during the run-in.
    Transform* player = At({-10, 0});
    camera->MoveInstantlyTo({0, 1});
    camera->RemoveAllTargets();
    camera->SetEnabled(false);
    // Adding a target to a disabled camera is allowed; the target is kept, and following starts
    // once the camera is enabled.
    camera->AddTarget(player);
    Frames(30);
    EXPECT_EQ(glm::vec2(Position()), glm::vec2(0, 1));
    // Play starts: snap to the player and follow again.
    camera->MoveInstantlyTo({-10, 0});
    camera->SetEnabled(true);
    player->SetPosition({-5, 0, 0});
    Frames(60);
    EXPECT_NEAR(Position().x, -5.0f, 0.05f);
}

TEST_F(FollowCameraTest, BuildsFromATemplateRecord) {
    const TypeInfo* info = engine.types().Find("FollowCamera2D");
    ASSERT_NE(info, nullptr);
    FieldContext ctx;
    FollowCamera2D fresh;
    // The field is found by its name and read from a JSON number into a component that belongs to
    // no object or scene, so filling in a record needs neither.
    ASSERT_TRUE(info->FindField("smoothTimeY")->read(&fresh, 0.4, ctx)) << ctx.error;
    EXPECT_FLOAT_EQ(fresh.smoothTimeY, 0.4f);
}

} // namespace
