#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "AnimFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// An engine whose resources hold the arm skeleton at "Rigs/arm".
class SkeletonObjects : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("slowshot_anim_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Rigs");
        std::ofstream(root_ / "Rigs" / "arm.json") << animtest::ArmDocument().dump();
        EngineConfig config;
        config.resourceRoot = root_;
        config.deterministic = true;
        engine_ = std::make_unique<Engine>(config);
    }
    void TearDown() override {
        engine_.reset();
        fs::remove_all(root_);
    }
    SkeletonAnimation* Make(const char* path = "Rigs/arm") {
        GameObject* g = engine_->scene().CreateObject("Character");
        auto* sa = g->AddComponent<SkeletonAnimation>();
        sa->Initialize(path);
        return sa;
    }
    void Frame(float dt = 1.0f / 60.0f) { engine_->Tick(dt); }

    fs::path root_;
    std::unique_ptr<Engine> engine_;
};

glm::vec2 XY(const glm::vec3& v) { return {v.x, v.y}; }

TEST_F(SkeletonObjects, BonesBecomeAMirroredTreeOfObjects) {
    SkeletonAnimation* sa = Make();
    ASSERT_TRUE(sa->valid());
    SkeletonBone* upper = sa->FindBone("upper");
    SkeletonBone* lower = sa->FindBone("lower");
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(lower->transform()->parent(), upper->transform());
    EXPECT_EQ(sa->FindBone("root")->transform()->parent(), sa->transform());
    EXPECT_EQ(sa->FindBone("target")->mode, BoneMode::Override); // from the data's "override"
    EXPECT_EQ(sa->FindBone("target")->overrideAlpha, 0.0f);
    EXPECT_EQ(sa->FindBone("nope"), nullptr);

    sa->transform()->localPosition = {10, 0, 0};
    sa->SetAnimation(0, "spin", false);
    for (int i = 0; i < 30; ++i) Frame(); // half a second: upper at 45 degrees
    glm::vec2 hand = XY(sa->FindBone("hand")->transform()->position());
    EXPECT_NEAR(hand.x, 10.0f + 2.0f * std::cos(glm::radians(45.0f)), 1e-3f);
    EXPECT_NEAR(hand.y, 2.0f * std::sin(glm::radians(45.0f)), 1e-3f);
    // The draw list follows, in world space.
    ASSERT_EQ(sa->drawList().primitives.size(), 3u);
    EXPECT_NEAR(sa->drawList().primitives[2].a.x, hand.x, 1e-3f);
}

TEST_F(SkeletonObjects, TheRenderPhaseBuildsTheListOnlyWhenTheRendererBuildsOneAndAReadBuildsItOtherwise) {
    // With the null renderer (nothing drawn) the Render phase leaves the list; read after a
    // move, it shows the skeleton where it is. A renderer that builds its list (alwaysBuild,
    // as a drawing backend or a screenshot does) has it built in the Render phase.
    struct Case {
        bool rendererBuilds;
        float expectedShapeX; // the first shape starts 1 along the root: 8 moved, 1 where it was
    } cases[] = {{false, 8.0f}, {true, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rendererBuilds ? "the renderer builds" : "the renderer builds nothing");
        engine_->platform().renderer().alwaysBuild = c.rendererBuilds;
        EXPECT_EQ(engine_->platform().renderer().BuildsDrawList(), c.rendererBuilds);
        SkeletonAnimation* sa = Make();
        Frame();
        sa->transform()->localPosition = {7, 0, 0}; // after the frame's Render phase
        ASSERT_EQ(sa->drawList().primitives.size(), 3u);
        EXPECT_NEAR(sa->drawList().primitives[0].a.x, c.expectedShapeX, 1e-3f);
        engine_->scene().DestroyImmediate(sa->gameObject());
    }
}

TEST_F(SkeletonObjects, OverrideWeightBlendsTheObjectOverTheAnimation) {
    SkeletonAnimation* sa = Make();
    sa->SetAnimation(0, "lift", true); // upper at 45
    SkeletonBone* upper = sa->FindBone("upper");
    upper->mode = BoneMode::Override;
    upper->transform()->SetLocalEulerAngles({0, 0, 105});
    struct Case { float weight; float rotation; };
    for (Case c : {Case{0.0f, 45.0f}, Case{0.5f, 75.0f}, Case{1.0f, 105.0f}}) {
        upper->overrideAlpha = c.weight;
        Frame();
        EXPECT_NEAR(sa->skeleton()->FindBone("upper")->rotation, c.rotation, 1e-2f) << c.weight;
    }
    // The object keeps its own pose in override mode; in follow mode the bone drives it again.
    EXPECT_NEAR(upper->transform()->localEulerAngles().z, 105.0f, 1e-2f);
    upper->mode = BoneMode::Follow;
    Frame();
    EXPECT_NEAR(upper->transform()->localEulerAngles().z, 45.0f, 1e-2f);
}

// The roll of an override object and the rotation written to a follow object are kept while
// their angle stays the same: each pose reads bit for bit as that of a skeleton posed for the
// first time from the same objects and animation time, whatever angles came before.
TEST_F(SkeletonObjects, APoseHeldStillReadsAsOnePosedForTheFirstTime) {
    struct Case { float roll; float spinTime; };
    const Case cases[] = {{105.0f, 0.5f}, {105.0f, 0.5f}, {0.0f, 0.0f}, {-0.0f, 0.0f}, {-0.0f, 0.25f},
                          {105.0f, 0.25f}, {105.00001f, 0.75f}, {-180.0f, 0.75f}, {180.0f, 0.5f}};
    auto posed = [](SkeletonAnimation* sa, const Case& c) {
        SkeletonBone* hand = sa->FindBone("hand"); // rolled by its object
        hand->mode = BoneMode::Override;
        hand->overrideAlpha = 1.0f;
        hand->transform()->localRotation = glm::angleAxis(glm::radians(c.roll), glm::vec3(0, 0, 1));
        sa->state()->GetCurrent(0)->trackTime = c.spinTime;
        sa->Step(0.0f);
        return sa->FindBone("upper"); // follows the spin
    };
    SkeletonAnimation* kept = Make();
    kept->SetAnimation(0, "spin", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "roll " << c.roll << ", spin at " << c.spinTime);
        SkeletonBone* keptUpper = posed(kept, c);
        SkeletonAnimation* fresh = Make();
        fresh->SetAnimation(0, "spin", true);
        SkeletonBone* freshUpper = posed(fresh, c);
        const float keptRoll = kept->skeleton()->FindBone("hand")->rotation;
        const float freshRoll = fresh->skeleton()->FindBone("hand")->rotation;
        EXPECT_EQ(std::memcmp(&keptRoll, &freshRoll, sizeof keptRoll), 0) << keptRoll << " " << freshRoll;
        const glm::quat k = keptUpper->transform()->localRotation;
        const glm::quat f = freshUpper->transform()->localRotation;
        EXPECT_EQ(std::memcmp(&k, &f, sizeof k), 0);
        engine_->scene().DestroyImmediate(fresh->gameObject());
    }
}

TEST_F(SkeletonObjects, IkTargetWeightReachesForTheTarget) {
    SkeletonAnimation* sa = Make();
    SkeletonBone* target = sa->FindBone("target");
    SkeletonBone* hand = sa->FindBone("hand");
    sa->transform()->localPosition = {3, 2, 0};
    target->transform()->SetPosition({3.0f + 1.2f, 2.0f + 0.9f, 0.0f});
    Frame();
    EXPECT_NEAR(hand->transform()->position().x, 5.0f, 1e-3f); // weight 0: the animated (straight) arm
    target->overrideAlpha = 1.0f;
    Frame();
    EXPECT_NEAR(hand->transform()->position().x, 4.2f, 1e-3f);
    EXPECT_NEAR(hand->transform()->position().y, 2.9f, 1e-3f);
}

// An owner that moves an override object after the frame's pose (the player's aim laid on the
// posed arms) poses again at once: the IK reaches the moved target, and the animation's time
// stays where the frame left it.
TEST_F(SkeletonObjects, PoseAgainFollowsAMovedTargetWithoutAdvancingTheAnimation) {
    SkeletonAnimation* sa = Make();
    TrackEntry* e = sa->SetAnimation(0, "spin", false);
    SkeletonBone* target = sa->FindBone("target");
    SkeletonBone* hand = sa->FindBone("hand");
    target->overrideAlpha = 1.0f;
    target->transform()->SetPosition({1.2f, 0.9f, 0.0f});
    Frame();
    const float at = e->trackTime;
    target->transform()->SetPosition({0.9f, 1.2f, 0.0f});
    EXPECT_NEAR(hand->transform()->position().x, 1.2f, 1e-3f) << "not before the pose";
    sa->Pose();
    EXPECT_NEAR(hand->transform()->position().x, 0.9f, 1e-3f);
    EXPECT_NEAR(hand->transform()->position().y, 1.2f, 1e-3f);
    EXPECT_FLOAT_EQ(e->trackTime, at);
}

TEST_F(SkeletonObjects, FaceLeftMirrorsBonesAndDrawing) {
    SkeletonAnimation* sa = Make();
    sa->SetAnimation(0, "lift", true); // the hand up and to the right
    Frame();
    const glm::vec3 right = sa->FindBone("hand")->transform()->position();
    ASSERT_GT(right.y, 0.5f);
    for (int turn = 0; turn < 3; ++turn) { // left, right, left again: never upside down
        sa->Face(turn % 2 == 0);
        Frame();
        const float sign = turn % 2 == 0 ? -1.0f : 1.0f;
        EXPECT_NEAR(sa->FindBone("hand")->transform()->position().x, sign * right.x, 1e-4f) << turn;
        EXPECT_NEAR(sa->FindBone("hand")->transform()->position().y, right.y, 1e-4f) << turn;
        EXPECT_NEAR(sa->drawList().primitives[2].a.x, sign * right.x, 1e-4f) << turn;
    }
}

TEST_F(SkeletonObjects, PlaysInGameTimeAndHonoursPlaybackSpeed) {
    SkeletonAnimation* sa = Make();
    TrackEntry* e = sa->SetAnimation(0, "spin", false);
    engine_->time().timeScale = 0.0f;
    for (int i = 0; i < 10; ++i) Frame(0.1f);
    EXPECT_FLOAT_EQ(e->trackTime, 0.0f); // a paused game freezes skeletons
    engine_->time().timeScale = 1.0f;
    sa->SetTimeScale(2.0f);
    Frame(0.1f);
    EXPECT_NEAR(e->trackTime, 0.2f, 1e-5f);
}

TEST_F(SkeletonObjects, BadNamesAndMissingDataAreHarmless) {
    LogCapture log;
    SkeletonAnimation* missing = Make("Rigs/none");
    EXPECT_FALSE(missing->valid());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Rigs/none"));
    EXPECT_EQ(missing->SetAnimation(0, "spin", true), nullptr);
    EXPECT_EQ(missing->FindBone("upper"), nullptr);
    Frame();

    SkeletonAnimation* sa = Make();
    sa->SetAnimation(0, "lift", true);
    Frame();
    log.Clear();
    EXPECT_EQ(sa->SetAnimation(0, "moonwalk", true), nullptr);
    EXPECT_FALSE(sa->SetSkin("pk_404"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Skeleton \"Rigs/arm\" has no animation \"moonwalk\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Skeleton \"Rigs/arm\" has no skin \"pk_404\""));
    Frame();
    EXPECT_NEAR(sa->skeleton()->FindBone("upper")->rotation, 45.0f, 1e-3f); // the pose is kept

    // A bone object destroyed by game code (a ragdoll part, say) leaves the bone to the animation.
    engine_->scene().Destroy(sa->FindBone("lower")->gameObject());
    Frame();
    Frame();
    EXPECT_EQ(sa->FindBone("lower"), nullptr);
}

TEST_F(SkeletonObjects, SharesDataAndBuildsFromTemplates) {
    SkeletonAnimation* a = Make();
    SkeletonAnimation* b = Make();
    EXPECT_EQ(a->skeleton()->dataPtr(), b->skeleton()->dataPtr()); // parsed once per path

    std::ofstream(root_ / "Rigs" / "Guy.json") << R"({"format": 1, "root": {"name": "Guy", "components": [
        {"type": "SkeletonAnimation", "fields": {"skeletonData": "Rigs/arm", "initialSkin": "red",
         "animationName": "lift", "sortingOrder": 9000}}]}})";
    GameObject* g = engine_->Instantiate("Rigs/Guy");
    ASSERT_NE(g, nullptr);
    auto* sa = g->GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(sa && sa->valid());
    EXPECT_EQ(sa->skeleton()->skin()->name, "red");
    Frame();
    EXPECT_NEAR(sa->skeleton()->FindBone("upper")->rotation, 45.0f, 1e-3f);
    EXPECT_EQ(sa->drawList().primitives[0].order, 9001);
}

} // namespace
