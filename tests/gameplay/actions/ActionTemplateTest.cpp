/*
 * Loads movement actions from JSON templates and checks both outcomes. A complete segment is
 * parsed, instantiated and read back field by field, including references between objects, curves
 * and values derived on enabling. A table of broken components then shows that parsing fails with
 * a message naming the file and the offending field. Both tests go through the same Parse helper,
 * which uses the fixture's engine and its registered action types.
 */
#include <string>

#include "ActionFixture.h"
#include "engine/core/Template.h"

using namespace slowshot;
using namespace slowshot::testing;

namespace {

class ActionTemplateTest : public ActionTest {
protected:
    // The template name is fixed; only the file varies, because error messages are expected to
    // begin with it. On failure the result is null and error holds the text.
    std::shared_ptr<engine::Template> Parse(const std::string& text, const std::string& file, std::string& error) {
        return engine.resources().ParseTemplate(text, "Checkpoint/Test", file, error);
    }
};

// A segment with every kind of action, each field written by its name.
const char* kSegment = R"({"format": 1, "root": {"name": "Actions", "children": [
  {"name": "Enemy", "id": "enemy", "components": [{"type": "TestEnemy"}]},
  {"name": "Handle", "id": "handle", "position": [30, 30]},
  {"name": "Rope", "id": "rope"},
  {"name": "Lift", "id": "lift"},
  {"name": "Run", "position": [1, 0], "components": [{"type": "RunAction", "fields": {
      "endPoint": [12, 0], "isFlip": true, "isReloadBullet": true, "isLoop": true,
      "rotationData": {"linear": [0, 0, 1, 20]},
      "slowMotionPoints": [
        {"time": 0.5, "lastTarget": false, "enemyTarget": [{"ref": "enemy"}]},
        {"time": 0, "curveByDeltaTimeLine": {"startTime": 0.1, "endTime": 0.3,
                                             "animationCurve": {"constant": [0, 1, 0.4]}}}],
      "targetGun": [{"startTime": 0.2, "endTime": 0.9, "startTarget": [1, 2], "endTarget": [3, 4],
                     "animationCurve": [[0, 0], [1, 1]]}],
      "cameraTarget": {"linear": [0, 0, 1, 1]}, "startCam": [0, 1], "endCam": [2, 3]}}]},
  {"name": "Slide", "components": [{"type": "SlideAction", "fields": {"endPoint": [7.2, 0]}}]},
  {"name": "Jump", "components": [{"type": "JumpAction", "fields": {
      "animEndJump": true, "speed": 10, "angle": 60, "gravity": 20, "endPoint": [3, 1], "timeTotal": 0.9}}]},
  {"name": "Swing", "components": [{"type": "SwingAction", "fields": {
      "endPoint": [5, -1], "speed": {"keys": [[0, 0], [1, 1]]}, "stateCharacter": "HanggingLeg",
      "targetObject": {"ref": "handle"}, "rope": {"ref": "rope"}, "timeTotal": 1.5}}]},
  {"name": "Move", "components": [{"type": "MoveTargetAction", "fields": {
      "endPoint": [0, 4], "stateCharacter": 6, "targetObject": {"ref": "lift"}, "timeTotal": 2}}]}
]}})";

// Parses the segment, clones it into the scene and inspects the clone. Values are checked partly
// by reading fields and partly by evaluating the actions, which shows that the loaded curves and
// windows really take effect.
TEST_F(ActionTemplateTest, EveryActionLoadsItsFieldsByName) {
    std::string error;
    auto tpl = Parse(kSegment, "Checkpoint/Test.json", error);
    ASSERT_TRUE(tpl) << error;
    engine::GameObject* root = engine.Instantiate(*tpl);
    ASSERT_TRUE(root);
    // Actions are indexed below in document order: Run, Slide, Jump, Swing, Move. The enemy
    // component is not an action and does not count towards the five.
    std::vector<ActionBase*> actions = root->GetComponentsInChildren<ActionBase>();
    ASSERT_EQ(actions.size(), 5u);

    auto* run = dynamic_cast<RunAction*>(actions[0]);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->endPoint, glm::vec2(12, 0));
    // Not in the document: a length of 12 at the run speed of 6 gives 2 seconds.
    EXPECT_FLOAT_EQ(run->timeTotal, 2.0f);
    EXPECT_TRUE(run->isFlip && run->isReloadBullet && run->isLoop);
    // The curve rises from 0 to 20 over the timeline, so its middle is 10.
    EXPECT_FLOAT_EQ(run->GetRotationByTimeLine(0.5f), 10.0f);
    ASSERT_EQ(run->slowMotionPoints.size(), 2u);
    const SlowMotionData& point = run->slowMotionPoints[0];
    EXPECT_FLOAT_EQ(point.time, 0.5f);
    EXPECT_FALSE(point.lastTarget);
    ASSERT_EQ(point.enemyTarget.size(), 1u);
    // The id in the document must resolve to the component on the enemy inside this clone.
    EXPECT_EQ(point.enemyTarget[0].Get(), root->transform()->Find("Enemy")->gameObject()->GetComponent<TestEnemy>());
    EXPECT_TRUE(run->slowMotionPoints[1].lastTarget); // default kept
    // The second point starts at time 0 and its span runs from 0.1 to 0.3, so 0.2 falls inside it
    // and reads the constant 0.4.
    EXPECT_NEAR(run->GetTimeScaleByTimeLife(0.2f), 0.4f, 1e-6f);
    ASSERT_EQ(run->targetGun.size(), 1u);
    EXPECT_EQ(run->targetGun[0].endTarget, glm::vec2(3, 4));
    // 0.2 is the start of the window, so the aim has made no progress towards the end target yet.
    glm::vec2 aim = run->GetTargetPosByTime(run->targetGun[0], 0.2f);
    EXPECT_EQ(aim, glm::vec2(2, 2)); // object at (1, 0) + start target (1, 2)
    // The camera offset stays local: at full progress it equals endCam, without the object's (1,
    // 0) added.
    EXPECT_EQ(run->GetLocalPointTargetCamByLifeTime(1.0f), glm::vec2(2, 3));

    auto* slide = dynamic_cast<SlideAction*>(actions[1]);
    ASSERT_TRUE(slide);
    // The slide speed is 6 * 1.2 = 7.2, so a length of 7.2 takes one second.
    EXPECT_NEAR(slide->timeTotal, 1.0f, 1e-6f);
    EXPECT_EQ(slide->targetGun.size(), 1u); // the default window
    EXPECT_FLOAT_EQ(slide->targetGun[0].startTime, 0.3f);

    auto* jump = dynamic_cast<JumpAction*>(actions[2]);
    ASSERT_TRUE(jump);
    EXPECT_TRUE(jump->animEndJump);
    EXPECT_EQ(jump->speed, 10.0f);
    EXPECT_EQ(jump->angle, 60.0f);
    EXPECT_EQ(jump->gravity, 20.0f);
    EXPECT_EQ(jump->endPoint, glm::vec2(3, 1));
    EXPECT_FLOAT_EQ(jump->timeTotal, 0.9f);
    // The horizontal speed is derived from speed and angle: 10 * cos(60) = 5.
    EXPECT_NEAR(jump->vX(), 5.0f, 1e-5f);

    auto* swing = dynamic_cast<SwingAction*>(actions[3]);
    ASSERT_TRUE(swing);
    EXPECT_EQ(swing->stateCharacter, StateCharacter::HanggingLeg);
    EXPECT_EQ(swing->rope.Get(), root->transform()->Find("Rope")->gameObject());
    EXPECT_FLOAT_EQ(swing->timeTotal, 1.5f);
    // Enabled with the clone: the handle waits at the swing's start.
    EXPECT_EQ(root->transform()->Find("Handle")->position(), glm::vec3(0, 0, 0));

    auto* move = dynamic_cast<MoveTargetAction*>(actions[4]);
    ASSERT_TRUE(move);
    // Written as the number 6 in the document, while the swing gives its state by name; both forms
    // load.
    EXPECT_EQ(move->stateCharacter, StateCharacter::Hangging2);
    EXPECT_EQ(move->targetObject.Get(), root->transform()->Find("Lift")->gameObject());
    EXPECT_EQ(move->endPoint, glm::vec2(0, 4));
}

// Puts one broken component at a time into an otherwise minimal document. Parsing must return
// null, so bad data is caught before anything is instantiated.
TEST_F(ActionTemplateTest, BadActionDataIsRejectedNamingTheFileAndTheField) {
    struct Case {
        // The label appears only in failure output; message is a fragment expected somewhere in
        // the error, not the whole text.
        const char* what;
        const char* component;
        const char* message;
    };
    // Some cases depend on defaults. A window that sets only startTime to 0.8 keeps the default
    // endTime of 0.7 and so ends before it starts. A window with equal times is refused too,
    // because the end must be strictly greater.
    const Case cases[] = {
        {"misspelt field", R"({"type": "RunAction", "fields": {"endpoint": [1, 0]}})", "/fields/endpoint: unknown field of RunAction"},
        {"vector of the wrong size", R"({"type": "RunAction", "fields": {"endPoint": [1]}})", "endPoint: expected an array of 2 numbers"},
        {"unknown state", R"({"type": "SwingAction", "fields": {"stateCharacter": "Hanging"}})", "unknown name \"Hanging\""},
        {"state out of range", R"({"type": "MoveTargetAction", "fields": {"stateCharacter": 8}})", "enum value out of range"},
        {"aim window without length", R"({"type": "JumpAction", "fields": {"targetGun": [{"startTime": 0.5, "endTime": 0.5}]}})",
         "targetGun/0: endTime (0.500000) must be greater than startTime (0.500000)"},
        {"aim window reversed by defaults", R"({"type": "JumpAction", "fields": {"targetGun": [{"startTime": 0.8}]}})",
         "must be greater than startTime"},
        {"curve keys out of order", R"({"type": "JumpAction", "fields": {"rotationData": [[1, 0], [0, 5]]}})",
         "rotationData/1: key times must increase"},
        {"bad range curve", R"({"type": "JumpAction", "fields": {"slowMotionPoints": [{"curveByDeltaTimeLine": {"animationCurve": 1}}]}})",
         "slowMotionPoints/0/curveByDeltaTimeLine/animationCurve"},
        {"dangling enemy", R"({"type": "JumpAction", "fields": {"slowMotionPoints": [{"time": 0.5, "enemyTarget": [{"ref": "nobody"}]}]}})",
         "dangling reference to \"nobody\""},
        {"unknown slow-motion field", R"({"type": "JumpAction", "fields": {"slowMotionPoints": [{"tme": 0.5}]}})",
         "slowMotionPoints/0/tme: unknown field"},
        {"jump speed as text", R"({"type": "JumpAction", "fields": {"speed": "fast"}})", "speed: expected a number"},
        {"private field", R"({"type": "JumpAction", "fields": {"vX": 3}})", "unknown field of JumpAction"},
    };
    for (const Case& c : cases) {
        std::string text = std::string(R"({"format": 1, "root": {"name": "A", "components": [)") + c.component + "]}}";
        std::string error;
        auto tpl = Parse(text, "Checkpoint/Broken 3.json", error);
        EXPECT_FALSE(tpl) << c.what;
        // A reverse search limited to position 0 succeeds only there, so this tests that the error
        // starts with the file path, space included.
        EXPECT_EQ(error.rfind("Checkpoint/Broken 3.json", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

} // namespace
