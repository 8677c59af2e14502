// Physics from data: the project's settings file, templates with bodies and colliders,
// and templates the game must refuse.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

// Each test gets a fresh engine. Parse hands the text over directly under a fixed resource path
// and file name; that file name is what the expected error messages start with.
class PhysicsDataTest : public ::testing::Test {
protected:
    Engine engine;
    std::shared_ptr<Template> Parse(const std::string& text, std::string& error) {
        return engine.resources().ParseTemplate(text, "Test/Soldier", "resources/Test/Soldier.json", error);
    }
};

TEST_F(PhysicsDataTest, ProjectSettingsNameTheGameLayers) {
    const LayerNames& names = engine.resources().layers();
    // The numbers come from the project's own settings file, and the template and layer mask tests
    // below rely on the same ones, so renumbering a layer there breaks them too.
    EXPECT_EQ(names.Find("DeadBody"), 7);
    EXPECT_EQ(names.Find("Wall"), 8);
    EXPECT_EQ(names.Find("Player"), 10);
    EXPECT_EQ(names.Find("Mirror"), 15);
    const PhysicsSettings& s = engine.physics().settings();
    // The pair is asked both ways round because ignoring a collision must be symmetrical.
    EXPECT_FALSE(s.LayersCollide(7, 10)); // dead body parts pass through the player
    EXPECT_FALSE(s.LayersCollide(10, 7));
    EXPECT_TRUE(s.LayersCollide(7, 8));   // and fall onto walls and floors
    EXPECT_TRUE(s.LayersCollide(10, 11)); // the player wakes enemy zones
    EXPECT_FLOAT_EQ(s.gravity.y, -9.81f);
}

// The error is written without the file name, which the test puts in front. The name becomes part
// of the test's name, so it must be unique and made of letters and digits.
struct SettingsCase {
    const char* name;
    const char* json;
    const char* error; // empty: valid
};

class PhysicsSettingsParseTest : public ::testing::TestWithParam<SettingsCase> {};

// A refused file gives no settings at all, and the whole message is compared, so a change of
// wording in the parser has to be repeated in the cases.
TEST_P(PhysicsSettingsParseTest, ValidatesTheFile) {
    const SettingsCase& c = GetParam();
    std::string error;
    auto s = PhysicsSettings::Parse(nlohmann::json::parse(c.json), "ProjectSettings/Physics.json", error);
    if (std::string(c.error).empty()) {
        EXPECT_TRUE(s.has_value()) << error;
    } else {
        EXPECT_FALSE(s.has_value());
        EXPECT_EQ(error, std::string("ProjectSettings/Physics.json: ") + c.error);
    }
}

// Errors carry the JSON path of the offending entry: the duplicate name is reported at the second
// layer, 4, and the unknown layer at index 1 of pair 0. Pairs may mix names and numbers, as ["A",
// 4] does. A misspelt key is an error too, so that a setting cannot be dropped in silence.
INSTANTIATE_TEST_SUITE_P(
    Files, PhysicsSettingsParseTest,
    ::testing::Values(
        SettingsCase{"Minimal", R"({"format": 1})", ""},
        SettingsCase{"NamedPairs", R"({"format": 1, "layers": {"3": "A", "4": "B"}, "ignoreCollisions": [["A", 4]]})", ""},
        SettingsCase{"NoFormat", R"({"layers": {}})", "/format: expected the format number"},
        SettingsCase{"FutureFormat", R"({"format": 2})", "/format: format 2 is not readable by this game (reads 1-1)"},
        SettingsCase{"LayerOutOfRange", R"({"format": 1, "layers": {"32": "Sky"}})", "/layers/32: layer number must be 0-31"},
        SettingsCase{"LayerNotANumber", R"({"format": 1, "layers": {"x": "Sky"}})", "/layers/x: layer number must be 0-31"},
        SettingsCase{"DuplicateName", R"({"format": 1, "layers": {"3": "A", "4": "A"}})",
                     "/layers/4: layer name \"A\" is already layer 3"},
        SettingsCase{"UnknownLayerInMatrix", R"({"format": 1, "ignoreCollisions": [["Default", "Ghost"]]})",
                     "/ignoreCollisions/0/1: unknown layer name \"Ghost\""},
        SettingsCase{"NotAPair", R"({"format": 1, "ignoreCollisions": [[1]]})",
                     "/ignoreCollisions/0: expected a pair [layer, layer]"},
        SettingsCase{"BadGravity", R"({"format": 1, "gravity": [0]})", "/gravity: expected [x, y] of finite numbers"},
        SettingsCase{"UnknownKey", R"({"format": 1, "gravty": [0, 1]})", "/gravty: unknown key"}),
    [](const auto& info) { return std::string(info.param.name); });

// One template covers the ways a layer can be given (name or number), all four collider shapes,
// and a hinge that points to another object's body by its id. Child positions are relative to the
// root, which stands at (0, 4).
TEST_F(PhysicsDataTest, TemplateBuildsBodiesCollidersAndHinges) {
    std::string error;
    auto tpl = Parse(R"({"format": 1, "root": {
        "name": "Soldier", "layer": "Player", "position": [0, 4],
        "components": [{"type": "Rigidbody2D", "id": "torso",
                        "fields": {"bodyType": "Dynamic", "mass": 3, "gravityScale": 0.5}},
                       {"type": "BoxCollider2D", "fields": {"size": [0.5, 1.5], "offset": [0, 0.25]}}],
        "children": [
          {"name": "Head", "position": [0, 1.2], "layer": 9,
           "components": [{"type": "Rigidbody2D", "fields": {"bodyType": "Kinematic"}},
                          {"type": "CircleCollider2D", "fields": {"radius": 0.3, "isTrigger": true}}]},
          {"name": "Arm", "position": [0.5, 0.5], "layer": "DeadBody",
           "components": [{"type": "Rigidbody2D", "fields": {"simulated": false}},
                          {"type": "PolygonCollider2D", "fields": {"points": [[0, 0], [0.6, 0], [0.6, 0.2], [0, 0.2]]}},
                          {"type": "HingeJoint2D", "fields": {"connectedBody": {"ref": "torso"}, "useLimits": true,
                                                              "lowerAngle": -30, "upperAngle": 60}}]},
          {"name": "Floor", "position": [0, -4], "layer": "Wall",
           "components": [{"type": "EdgeCollider2D", "fields": {"pointA": [-5, 0], "pointB": [5, 0]}}]}]}})",
                     error);
    ASSERT_TRUE(tpl) << error;
    GameObject* g = engine.Instantiate(*tpl);
    auto* torso = g->GetComponent<Rigidbody2D>();
    ASSERT_TRUE(torso && torso->IsInWorld());
    EXPECT_FLOAT_EQ(torso->mass(), 3.0f);
    EXPECT_FLOAT_EQ(torso->gravityScale(), 0.5f);
    // "Player" has been looked up in the project settings and become 10.
    EXPECT_EQ(g->layer(), 10);
    GameObject* head = g->transform()->Find("Head")->gameObject();
    EXPECT_TRUE(head->GetComponent<CircleCollider2D>()->isTrigger());
    // The head has a body of its own, so its collider belongs to that one and not to the torso's
    // further up.
    EXPECT_EQ(head->GetComponent<CircleCollider2D>()->attachedRigidbody(), head->GetComponent<Rigidbody2D>());
    GameObject* arm = g->transform()->Find("Arm")->gameObject();
    EXPECT_EQ(arm->layer(), 7);
    EXPECT_FALSE(arm->GetComponent<Rigidbody2D>()->simulated());
    // The reference by id has become a pointer to the torso's body in this same instance.
    EXPECT_EQ(arm->GetComponent<HingeJoint2D>()->connectedBody.Get(), torso);

    // The torso's box sits on its offset; a cast from the side finds it there.
    auto hit = engine.physics().Raycast({-3, 4.25f}, {1, 0}, 10.0f, LayerMask::Of(10));
    ASSERT_TRUE(hit);
    // The box is 0.5 wide and centred on x = 0, so a cast from the left meets it at -0.25.
    EXPECT_NEAR(hit->point.x, -0.25f, 1e-4f);
    // With the offset the box spans y from 4 + 0.25 - 0.75 = 3.5 to 5.0, so a cast at 3.4 passes
    // below it. Without the offset it would start at 3.25 and this cast would hit.
    EXPECT_FALSE(engine.physics().Raycast({-3, 3.4f}, {1, 0}, 10.0f, LayerMask::Of(10)));

    // The arm joins the world when simulated; its hinge then connects.
    arm->GetComponent<Rigidbody2D>()->SetSimulated(true);
    // The hinge is checked only after a tick; nothing here promises that it connects inside
    // SetSimulated itself.
    engine.Tick(0.02f);
    EXPECT_TRUE(arm->GetComponent<HingeJoint2D>()->IsConnected());
}

// The components text is a piece of JSON holding one or more members of the child object, not just
// a component list, so a case can spoil the object's layer instead.
struct BadTemplateCase {
    const char* name;
    const char* components;
    const char* error;
};

// The base fixture is already a Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class BadPhysicsTemplateTest : public PhysicsDataTest, public ::testing::WithParamInterface<BadTemplateCase> {};

TEST_P(BadPhysicsTemplateTest, IsRefusedNamingFileAndObject) {
    const BadTemplateCase& c = GetParam();
    // The piece follows the child's name and comma, and the closing brackets end the child, the
    // children array, the root and the document in turn. A case must therefore neither start with
    // a comma nor close the object.
    std::string text = std::string(R"({"format": 1, "root": {"name": "Soldier", "children": [{"name": "HitHead", )") +
                       c.components + "}]}}";
    std::string error;
    EXPECT_FALSE(Parse(text, error));
    EXPECT_EQ(error, std::string("resources/Test/Soldier.json: /root/children/0") + c.error);
}

// Sizes must be strictly positive, so zero is refused like a negative, and one bad side is enough:
// the message then shows the whole pair. A reference to an id that no object carries refuses the
// template rather than leaving the hinge unconnected.
INSTANTIATE_TEST_SUITE_P(
    Templates, BadPhysicsTemplateTest,
    ::testing::Values(
        BadTemplateCase{"ZeroBoxSize", R"("components": [{"type": "BoxCollider2D", "fields": {"size": [0, 1]}}])",
                        "/components/0/fields/size: must be greater than 0 (got [0,1])"},
        BadTemplateCase{"NegativeBoxSize", R"("components": [{"type": "BoxCollider2D", "fields": {"size": [1, -2]}}])",
                        "/components/0/fields/size: must be greater than 0 (got [1,-2])"},
        BadTemplateCase{"ZeroRadius", R"("components": [{"type": "CircleCollider2D", "fields": {"radius": 0}}])",
                        "/components/0/fields/radius: must be greater than 0 (got 0)"},
        BadTemplateCase{"UnknownObjectLayer", R"("layer": "Ghosts")", "/layer: unknown layer name \"Ghosts\""},
        BadTemplateCase{"UnknownBodyType", R"("components": [{"type": "Rigidbody2D", "fields": {"bodyType": "Floaty"}}])",
                        "/components/0/fields/bodyType: unknown name \"Floaty\" (expected one of Dynamic, Kinematic, Static)"},
        BadTemplateCase{"DanglingConnectedBody",
                        R"("components": [{"type": "HingeJoint2D", "fields": {"connectedBody": {"ref": "nobody"}}}])",
                        "/components/0/fields/connectedBody: dangling reference to \"nobody\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayerMaskField, ReadsNamesNumbersAndBitMasks) {
    Engine engine; // its project settings name the layers
    FieldContext ctx;
    // Layer names can only be resolved through the resources, so the context needs them before the
    // first read.
    ctx.resources = &engine.resources();
    LayerMask m;
    // In an array each entry is a layer, by name or number, so this sets bits 8, 10 and 15.
    ASSERT_TRUE(FieldTraits<LayerMask>::Read(nlohmann::json::parse(R"(["Wall", "Player", 15])"), m, ctx));
    EXPECT_EQ(m, LayerMask::Of(8).With(10).With(15));
    // A bare number is the mask itself, not a layer: 256 is 1 << 8, which is layer 8. It replaces
    // the earlier value of m instead of adding to it.
    ASSERT_TRUE(FieldTraits<LayerMask>::Read(nlohmann::json(256), m, ctx));
    EXPECT_EQ(m, LayerMask::Of(8));
    EXPECT_FALSE(FieldTraits<LayerMask>::Read(nlohmann::json::parse(R"(["Wall", "Ghosts"])"), m, ctx));
    // The path is relative to the field: index 1 is the second entry.
    EXPECT_EQ(ctx.error, "/1: unknown layer name \"Ghosts\"");
    // Layers end at 31, so 32 has no bit in the mask. A negative mask is refused as well, not read
    // as all bits set.
    EXPECT_FALSE(FieldTraits<LayerMask>::Read(nlohmann::json::parse("[32]"), m, ctx));
    EXPECT_FALSE(FieldTraits<LayerMask>::Read(nlohmann::json(-1), m, ctx));
}

TEST(PhysicsSettingsFile, MissingFileKeepsDefaultsAndSaysSo) {
    // The capture has to exist before the engine, because the warning is logged while the engine
    // starts.
    LogCapture log;
    EngineConfig config;
    config.resourceRoot = std::filesystem::temp_directory_path() / "slowshot-no-resources";
    Engine engine(config);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Physics settings \"ProjectSettings/Physics\" not found"));
    // Layers 7 and 10 ignore each other only through the project's file; with the defaults they
    // collide. "Default" is still known as layer 0 without any file.
    EXPECT_TRUE(engine.physics().LayersCollide(7, 10));
    EXPECT_EQ(engine.resources().layers().Find("Default"), 0);
}

} // namespace
