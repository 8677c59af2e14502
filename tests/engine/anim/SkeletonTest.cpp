/*
 * Exercises the skeleton runtime on a small arm rig that the shared fixture supplies both as a
 * JSON document and as parsed data. The posing tests build a Skeleton, change local values on its
 * bones or the IK mix, call UpdateWorldTransform and only then read world positions, because the
 * world values are results of that call. The skin and drawing tests look at what the slots hold
 * and at the primitives built from them. The last tests go the other way, feeding damaged or very
 * deep documents to the parser and loader and checking that they return null with a message
 * locating the fault.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "AnimFixture.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include "support/TempDirectory.h"

using namespace engine;

namespace {

TEST(SkeletonSkins, SwapAttachmentsAndColours) {
    Skeleton sk(animtest::ArmData());
    const int body = sk.data().FindSlot("body"), front = sk.data().FindSlot("front"), back = sk.data().FindSlot("back");
    ASSERT_NE(sk.slots()[size_t(body)].attachment, nullptr);
    EXPECT_EQ(sk.slots()[size_t(body)].attachment->kind, AttachmentKind::Capsule);
    // Colour bytes are scaled by 255 into the range 0 to 1, so 0x80 is 128 / 255, about 0.502, and
    // not exactly one half.
    EXPECT_FLOAT_EQ(sk.slots()[size_t(body)].color.r, float(0x80) / 255.0f);

    ASSERT_TRUE(sk.SetSkin("red"));
    EXPECT_EQ(sk.slots()[size_t(body)].attachment->kind, AttachmentKind::Polygon); // swapped by the skin
    EXPECT_EQ(sk.slots()[size_t(back)].attachment->kind, AttachmentKind::Capsule);  // not in the skin: default
    EXPECT_EQ(sk.slots()[size_t(front)].color, Color::Hex(0x00FF00));                // tinted by the skin

    // Going back to the default skin has to undo both kinds of change, the swapped attachment and
    // the tint, or a character would carry traces of earlier outfits.
    ASSERT_TRUE(sk.SetSkin("default"));
    EXPECT_EQ(sk.slots()[size_t(body)].attachment->kind, AttachmentKind::Capsule);
    EXPECT_EQ(sk.slots()[size_t(front)].color, Color::White());
}

// A failed SetSkin returns false and leaves the current skin in place, so a wrong name costs an
// error line and not the character's look.
TEST(SkeletonSkins, UnknownSkinIsLoggedAndKept) {
    Skeleton sk(animtest::ArmData());
    sk.SetSkin("red");
    LogCapture log;
    EXPECT_FALSE(sk.SetSkin("pk_99"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Skeleton \"arm\" has no skin \"pk_99\""));
    EXPECT_EQ(sk.skin()->name, "red");
}

// The target is given in world units from the arm's root. Both arm bones are 1 long, so a point is
// within reach when its distance from the origin is at most 2.
struct IkCase { glm::vec2 target; bool reachable; };

class SkeletonIk : public ::testing::TestWithParam<IkCase> {};

// Runs the two-bone solver at full weight, then checks three things that must hold together: where
// the hand ends up, which angle it has, and that neither bone was stretched to get there.
TEST_P(SkeletonIk, HandReachesTarget) {
    const IkCase c = GetParam();
    Skeleton sk(animtest::ArmData());
    Bone& target = *sk.FindBone("target");
    target.x = c.target.x;
    target.y = c.target.y;
    // An angle unrelated to the direction of the arm, so the hand's final rotation can only match
    // it by being taken from the target.
    target.rotation = 30.0f;
    sk.SetIkMix(0, 1.0f);
    sk.UpdateWorldTransform();
    glm::vec2 hand = sk.FindBone("hand")->WorldPosition();
    if (c.reachable) {
        EXPECT_NEAR(hand.x, c.target.x, 1e-3f);
        EXPECT_NEAR(hand.y, c.target.y, 1e-3f);
    } else {
        // Out of reach: the arm straightens towards the target.
        glm::vec2 dir = glm::normalize(c.target);
        EXPECT_NEAR(glm::length(hand), 2.0f, 1e-2f);
        // The dot product of two unit vectors is 1 only when they point the same way; together
        // with the length check this pins the hand to the end of a straight arm.
        EXPECT_NEAR(glm::dot(glm::normalize(hand), dir), 1.0f, 1e-4f);
    }
    EXPECT_NEAR(sk.FindBone("hand")->WorldRotation(), 30.0f, 1e-2f); // takes the target's angle
    // Bones keep their lengths.
    glm::vec2 elbow = sk.FindBone("lower")->WorldPosition();
    // The upper bone starts at the origin, so the elbow's distance from the origin is the upper
    // bone's length.
    EXPECT_NEAR(glm::length(elbow), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(hand - elbow), 1.0f, 1e-4f);
}

// The distances are 1.5, about 1.43, about 1.41 and about 4.24. The three reachable points lie in
// different quadrants, so the solver has to bend the arm above, below and behind its authored
// direction; the last is beyond the full length of 2.
INSTANTIATE_TEST_SUITE_P(Targets, SkeletonIk,
                         ::testing::Values(IkCase{{1.2f, 0.9f}, true}, IkCase{{0.3f, -1.4f}, true},
                                           IkCase{{-1.0f, 1.0f}, true}, IkCase{{3.0f, 3.0f}, false}));

TEST(SkeletonIkMix, ZeroKeepsTheAnimatedArmAndHalfBlends) {
    Skeleton sk(animtest::ArmData());
    Bone& target = *sk.FindBone("target");
    target.x = 0.0f;
    target.y = 1.5f;
    sk.SetIkMix(0, 0.0f);
    sk.UpdateWorldTransform();
    EXPECT_NEAR(sk.FindBone("hand")->worldX, 2.0f, 1e-5f); // straight along x as authored
    sk.SetIkMix(0, 1.0f);
    sk.UpdateWorldTransform();
    // The solver writes its result into the bone's local rotation. With unit bones and a target
    // 1.5 away, the upper bone stands acos(0.75), about 41.4 degrees, to one side of the vertical:
    // near 48.6 or 131.4 degrees, depending on the bend.
    const float fullUpper = sk.FindBone("upper")->rotation;
    // The solved rotations must be cleared first, or the half mix would blend from the full
    // solution instead of the authored pose. The reset covers the target bone too, which is why it
    // is placed again.
    sk.SetToSetupPose();
    sk.FindBone("target")->x = 0.0f;
    sk.FindBone("target")->y = 1.5f;
    sk.SetIkMix(0, 0.5f);
    sk.UpdateWorldTransform();
    // Half is the plain product because the authored angle is 0: a full solution of 48.6 degrees
    // would give 24.3.
    EXPECT_NEAR(sk.FindBone("upper")->rotation, fullUpper * 0.5f, 1e-3f);
}

// A skeleton keeps each bone's cosine and sine while its angle stays the same: whatever came
// before, its world pose reads bit for bit as that of a new skeleton given the same local pose,
// a turn from +0 to -0 degrees (whose sine differs in sign) included.
TEST(SkeletonWorldPose, ReadsAsAFreshSkeletonWhateverAnglesCameBefore) {
    // The order matters, since each entry is judged against what the one before left behind.
    // Repeats let the kept values be reused; 0.0f and -0.0f compare equal with == yet need
    // different sines; 30.000002f is the very next float after 30; the two 1e-30 values differ
    // from zero and from each other only by a hair.
    const float angles[] = {30.0f, 30.0f, 0.0f, -0.0f, -0.0f, 0.0f, 30.0f, 30.000002f, 30.0f, 1e-30f, -1e-30f};
    Skeleton kept(animtest::ArmData());
    auto pose = [](Skeleton& sk, float angle) {
        // Starting from the setup pose gives both skeletons the same local values for the bones
        // that are not set here.
        sk.SetToSetupPose();
        sk.FindBone("upper")->rotation = angle;
        // The opposite sign means that when one bone goes from +0 to -0, the other goes from -0 to
        // +0 in the same step.
        sk.FindBone("lower")->rotation = -angle;
        sk.UpdateWorldTransform();
    };
    for (float angle : angles) {
        pose(kept, angle);
        // Built anew for each angle, so it has no earlier angle to remember and serves as the
        // reference.
        Skeleton fresh(animtest::ArmData());
        pose(fresh, angle);
        for (size_t i = 0; i < fresh.bones().size(); ++i) {
            const Bone& k = kept.bones()[i];
            const Bone& f = fresh.bones()[i];
            const float got[] = {k.a, k.b, k.c, k.d, k.worldX, k.worldY};
            const float want[] = {f.a, f.b, f.c, f.d, f.worldX, f.worldY};
            // Comparing bytes and not values is deliberate: as floats, 0.0 and -0.0 are equal, and
            // a wrong sign on a zero would go unnoticed.
            EXPECT_EQ(std::memcmp(got, want, sizeof got), 0) << "bone " << i << " at " << angle << " degrees";
        }
    }
}

TEST(SkeletonDrawing, LayersOrdersAndFlip) {
    Skeleton sk(animtest::ArmData());
    SkeletonDrawList list;
    // The base order of 9000 leaves room for the three layers, which land at offsets 1, 5 and 9,
    // four apart. The primitives come out from back to front.
    sk.BuildDrawList(glm::mat4(1.0f), 3, 9000, list);
    ASSERT_EQ(list.primitives.size(), 3u);
    EXPECT_EQ(list.primitives[0].order, 9001); // back layer
    EXPECT_EQ(list.primitives[1].order, 9005); // body layer
    EXPECT_EQ(list.primitives[2].order, 9009); // front layer
    EXPECT_EQ(list.primitives[0].sortingLayer, 3);
    EXPECT_EQ(list.primitives[1].kind, PrimitiveKind::Capsule);
    EXPECT_NEAR(list.primitives[1].b.x, 1.0f, 1e-5f);
    EXPECT_EQ(list.primitives[2].kind, PrimitiveKind::Disc);
    EXPECT_NEAR(list.primitives[2].a.x, 2.0f, 1e-5f);
    EXPECT_NEAR(list.primitives[2].outlineWidth, 0.02f, 1e-6f);

    // Turned 180 degrees about the vertical axis and moved: x mirrors about the object.
    SkeletonDrawList flipped;
    // The matrix on the right applies first: the dot at x = 2 is turned to -2 about the object's
    // own origin and then moved by 5, giving 3. In the other order it would be mirrored about the
    // world's origin and end at -7.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(5, 1, 0)) *
                  glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), glm::vec3(0, 1, 0));
    sk.BuildDrawList(m, 0, 0, flipped);
    EXPECT_NEAR(flipped.primitives[2].a.x, 3.0f, 1e-4f);
    EXPECT_NEAR(flipped.primitives[2].a.y, 1.0f, 1e-4f);
    // The turn mirrors x, but a radius has to stay positive and unscaled.
    EXPECT_NEAR(flipped.primitives[2].radius, 0.2f, 1e-5f);

    // Polygons land in the shared point list; clearing keeps capacity.
    sk.SetSkin("red");
    // The list is reused, so without clearing it the new primitives would follow the earlier three
    // and index 1 would still be the old capsule.
    list.Clear();
    sk.BuildDrawList(glm::mat4(1.0f), 0, 0, list);
    EXPECT_EQ(list.primitives[1].kind, PrimitiveKind::Polygon);
    EXPECT_EQ(list.primitives[1].pointCount, 3u);
    EXPECT_EQ(list.points.size(), 3u);
}

// Each case damages one spot in a good document, so the reported path can be compared with the
// spot that was patched.
TEST(SkeletonDataFile, RejectsBadDocumentsNamingFileAndPath) {
    struct Case { const char* patch; const char* message; };
    const Case cases[] = {
        {R"([{"op": "replace", "path": "/format", "value": 2}])", "arm.json: /format: expected 1"},
        {R"([{"op": "replace", "path": "/bones/2/parent", "value": "nobody"}])", "/bones/2/parent: unknown bone \"nobody\""},
        {R"([{"op": "replace", "path": "/slots/0/layer", "value": 4}])", "/slots/0/layer: expected 0, 1 or 2"},
        {R"([{"op": "add", "path": "/animations/spin/bones/ghost", "value": {}}])", "/animations/spin/bones/ghost: unknown bone"},
        {R"([{"op": "replace", "path": "/animations/spin/bones/upper/rotate/1/0", "value": -1}])", "key times must rise from 0"},
        {R"([{"op": "replace", "path": "/animations/beat/events/1/1", "value": "boom"}])", "event \"boom\" is not declared"},
        {R"([{"op": "replace", "path": "/skins/default/attachments/front/dot/type", "value": "star"}])", "unknown attachment type \"star\""},
        {R"([{"op": "replace", "path": "/animations/ease/bones/upper/rotate/0/2", "value": "wobbly"}])", "unknown curve \"wobbly\""},
        {R"([{"op": "replace", "path": "/ik/0/child", "value": "hand"}])", "/ik/0/child: must be a child of the parent bone"},
        // Values of the wrong type or past a float's range.
        {R"([{"op": "replace", "path": "/bones/1/length", "value": "1"}])", "/bones/1/length: expected a number"},
        {R"([{"op": "replace", "path": "/bones/2/x", "value": 1e39}])", "/bones/2/x: expected a number"},
        {R"([{"op": "replace", "path": "/outline", "value": "#000000"}])", "/outline: expected an object"},
        {R"([{"op": "replace", "path": "/animations/spin/bones/upper/rotate/1/1", "value": -1e300}])",
         "/animations/spin/bones/upper/rotate/1/1: expected a number"},
    };
    // The value 1e39 is valid JSON and fits a double, but a float ends near 3.4e38, so it has to
    // be refused before it is narrowed to infinity.
    for (const Case& c : cases) {
        nlohmann::json doc = animtest::ArmDocument().patch(nlohmann::json::parse(c.patch));
        std::string error;
        EXPECT_EQ(SkeletonData::Parse(doc, "arm", "arm.json", error), nullptr) << c.patch;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. It makes every message begin with the file name, including those whose
        // expected text leaves it out.
        EXPECT_EQ(error.rfind("arm.json: ", 0), 0u) << error;
    }
}

/// A skeleton whose `count` bones each hang from the one before.
std::string BoneChain(int count) {
    std::string text = R"({"format": 1, "bones": [{"name": "b0"})";
    // Starts at 1 because b0 is the root and has no parent. BoneChain(3) gives b0, then b1 under
    // b0, then b2 under b1.
    for (int i = 1; i < count; ++i)
        text += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) + R"(", "x": 1})";
    return text + "]}";
}

// Every bone becomes a scene object inside its parent's, so a chain longer than any rig is
// refused, naming the file and the bone; and a file nested past the bounded parse is too.
TEST(SkeletonDataFile, DeepSkeletonsAreRefusedNamingTheFile) {
    TempDirectory dir("slowshot-skeletons");
    Resources resources(dir.path(), nullptr);
    auto nested = [](int depth) {
        // Opening and closing brackets balance, so the text is well formed and its depth is the
        // only reason to refuse it: nested(2) puts [[]] under "bones".
        return R"({"format": 1, "bones": )" + std::string(size_t(depth), '[') + std::string(size_t(depth), ']') + "}";
    };
    struct Case { const char* name; std::string text; const char* path; const char* what; };
    // With b0 at level 1, b64 is the 65th level and the first one too deep, hence the index 64 in
    // the expected path although the chain has 10000 bones.
    const Case cases[] = {
        {"Chain", BoneChain(10000), "/bones/64/parent: ", "bones chained deeper than 64 levels"},
        {"Nested10k", nested(10000), "/bones/0/0/0/", ": nested deeper than 256 levels"},
        {"Nested100k", nested(100000), "/bones/0/0/0/", ": nested deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write(std::string(c.name) + ".json", c.text);
        LogCapture log;
        EXPECT_EQ(SkeletonData::Load(resources, c.name), nullptr);
        const std::string file = (dir.path() / (std::string(c.name) + ".json")).string();
        EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": " + c.path)) << (log.Records().empty() ? "" : log.Records()[0].message);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.what));
    }
    // The other side of the limit: a chain of exactly kMaxBoneDepth bones must still load with
    // every bone present.
    dir.Write("Limit.json", BoneChain(SkeletonData::kMaxBoneDepth));
    auto limit = SkeletonData::Load(resources, "Limit");
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->bones().size(), size_t(SkeletonData::kMaxBoneDepth));
}

} // namespace
