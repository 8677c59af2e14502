/*
 * Checks a curve of timed keys from three sides: evaluation, construction in code and reading from
 * JSON. Tables of cases feed Evaluate with hand-computed values, so a failure prints the row's
 * description or its JSON text. The JSON tests go through FromJson, which returns false and fills
 * an error string on bad input. The last test takes the longer path, from a template's text
 * through the type registry into a component's field, and follows the error back out with the file
 * name attached.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/KeyframeCurve.h"
#include "engine/core/Resources.h"

using namespace engine;

namespace {

// The curve is held by value, so a row can build it in place from a constructor call or a helper.
struct EvalCase {
    const char* what;
    KeyframeCurve curve;
    float t;
    float expected;
};

// The two halves mirror each other around the key at 0.5. At 0.75 the second half is midway,
// giving 0.2 + 0.8 * 0.5 = 0.6, the same as at 0.25.
KeyframeCurve Dip() { return KeyframeCurve({KeyframeCurve::Key(0, 1), KeyframeCurve::Key(0.5f, 0.2f), KeyframeCurve::Key(1, 1)}); }

// (0, 0) leaving with slope 2; (2, 1) arriving with slope -1. Its out-tangent (100) must not matter.
KeyframeCurve Tangents() { return KeyframeCurve({Keyframe{0, 0, 0, 2}, Keyframe{2, 1, -1, 100}}); }

TEST(KeyframeCurve, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
    // Comparisons with NaN are false, so tests such as "before the first key" and "after the last
    // key" both let it through. The last row pins the result to the first key's value, 3.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The rows cover times inside a segment, exactly on a key, outside the keys on either side,
    // and curves with one key or none. In the offset row the slope is (6 - 2) / (3 - 1) = 2, so t
    // = 2.5 gives 2 + 1.5 * 2 = 5. A curve without keys evaluates to 0 instead of failing.
    const EvalCase cases[] = {
        {"linear inside", KeyframeCurve::Linear(0, 0, 1, 1), 0.25f, 0.25f},
        {"linear with offset", KeyframeCurve::Linear(1, 2, 3, 6), 2.5f, 5.0f},
        {"linear before the first key", KeyframeCurve::Linear(0, 0, 1, 1), -3.0f, 0.0f},
        {"linear after the last key", KeyframeCurve::Linear(0, 0, 1, 1), 7.0f, 1.0f},
        {"flat linear", KeyframeCurve::Linear(0, 0, 1, 0), 0.6f, 0.0f},
        {"constant", KeyframeCurve::Constant(0, 1, 1), 0.37f, 1.0f},
        {"constant outside", KeyframeCurve::Constant(0, 1, 3), -1.0f, 3.0f},
        // Keys without tangents: smoothstep. 10 * (3 * 0.25^2 - 2 * 0.25^3) = 1.5625.
        {"smoothstep quarter", KeyframeCurve({KeyframeCurve::Key(0, 0), KeyframeCurve::Key(1, 10)}), 0.25f, 1.5625f},
        {"smoothstep half", KeyframeCurve({KeyframeCurve::Key(0, 0), KeyframeCurve::Key(1, 10)}), 0.5f, 5.0f},
        // The point-window dip: 1 - 0.8 * smoothstep(0.5) = 0.6 at a quarter.
        {"dip at a quarter", Dip(), 0.25f, 0.6f},
        {"dip at the centre key", Dip(), 0.5f, 0.2f},
        {"dip at three quarters", Dip(), 0.75f, 0.6f},
        {"dip at its last key", Dip(), 1.0f, 1.0f},
        // d = 2, s = 0.5: 0.125 * 2 * 2 + 0.5 * 1 + (-0.125) * 2 * (-1) = 1.25.
        {"tangents at the middle", Tangents(), 1.0f, 1.25f},
        // s = 0.25: h10 = 0.140625, h01 = 0.15625, h11 = -0.046875 -> 0.5625 + 0.15625 + 0.09375.
        {"tangents at a quarter", Tangents(), 0.5f, 0.8125f},
        {"single key", KeyframeCurve({KeyframeCurve::Key(2, 4)}), 10.0f, 4.0f},
        {"no keys", KeyframeCurve(), 0.5f, 0.0f},
        {"NaN input holds the first value", KeyframeCurve::Linear(0, 3, 1, 5), nan, 3.0f},
    };
    // The tolerance leaves room for float rounding in the polynomial, while the expected values
    // are worked out by hand.
    for (const EvalCase& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-6f) << c.what;
}

TEST(KeyframeCurve, ConstructorsBuildTheDocumentedKeys) {
    KeyframeCurve lin = KeyframeCurve::Linear(0, 1, 2, 5);
    ASSERT_EQ(lin.keys().size(), 2u);
    // Both tangents of both keys carry the line's slope, (5 - 1) / (2 - 0) = 2. With equal
    // tangents at that slope the Hermite segment becomes a straight line.
    for (const Keyframe& k : lin.keys()) {
        EXPECT_FLOAT_EQ(k.inTangent, 2.0f);
        EXPECT_FLOAT_EQ(k.outTangent, 2.0f);
    }
    KeyframeCurve con = KeyframeCurve::Constant(0, 1, 7);
    ASSERT_EQ(con.keys().size(), 2u);
    EXPECT_EQ(con.keys()[1].time, 1.0f);
    EXPECT_EQ(con.keys()[0].outTangent, 0.0f);
    EXPECT_EQ(con.keys()[1].value, 7.0f);
    // Keys given out of order are sorted; AddKey keeps the order.
    KeyframeCurve c({KeyframeCurve::Key(1, 10), KeyframeCurve::Key(0, 0)});
    // The new key falls between the two existing ones, so it must land at index 1. Had it merely
    // been appended, index 1 would hold the key with value 10.
    c.AddKey(KeyframeCurve::Key(0.5f, 20));
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_EQ(c.keys()[1].value, 20.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 20.0f);
    EXPECT_EQ(c.startTime(), 0.0f);
    EXPECT_EQ(c.endTime(), 1.0f);
}

struct JsonCase {
    const char* json;
    float t;
    float expected;
};

TEST(KeyframeCurve, ReadsEveryTemplateForm) {
    // Array keys are time and value, optionally followed by the in and out tangents. Pairs give
    // smoothstep, as keys built in code do: the first row repeats the 1.5625 of the evaluation
    // table. The second and third rows describe the same curve, once as arrays and once as
    // objects, and the object form may leave out a tangent.
    const JsonCase cases[] = {
        {R"([[0, 0], [1, 10]])", 0.25f, 1.5625f},
        {R"([[0, 0, 0, 2], [2, 1, -1, 0]])", 1.0f, 1.25f},
        {R"([{"time": 0, "value": 0, "out": 2}, {"time": 2, "value": 1, "in": -1}])", 1.0f, 1.25f},
        {R"({"keys": [[0, 1], [0.5, 0.2], [1, 1]]})", 0.25f, 0.6f},
        {R"({"linear": [0, 0, 1, 1]})", 0.3f, 0.3f},
        {R"({"constant": [0, 1, 0.5]})", 0.9f, 0.5f},
        {R"([[3, 4]])", -1.0f, 4.0f},
    };
    for (const JsonCase& c : cases) {
        KeyframeCurve curve;
        std::string error;
        // The text has to be well-formed JSON, since json::parse throws on a syntax error. Only
        // the shape and the values are left for FromJson to judge.
        ASSERT_TRUE(KeyframeCurve::FromJson(nlohmann::json::parse(c.json), curve, error)) << c.json << ": " << error;
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-6f) << c.json;
    }
}

TEST(KeyframeCurve, RejectsBadCurvesWithAReason) {
    struct Bad {
        const char* json;
        const char* message;
    };
    // Messages are matched as fragments. A number after the slash is the index of the offending
    // key, and keys inside an object get the longer path "/keys/1". Unlike the constructor, which
    // sorts its keys, the reader refuses keys out of order, and it refuses equal times too. An
    // object that mixes two forms is turned down as a whole.
    const Bad cases[] = {
        {R"([])", "at least one key"},
        {R"([[0, 0], [0, 1]])", "/1: key times must increase"},
        {R"([[1, 0], [0, 1]])", "/1: key times must increase"},
        {R"([[0, 0, 1]])", "/0: expected a key"},
        {R"([[0, "a"]])", "/0: key entries must be finite numbers"},
        {R"([{"time": 0}])", "needs \"time\" and \"value\""},
        {R"([{"time": 0, "value": 1, "slope": 2}])", "unknown key field \"slope\""},
        {R"({"linear": [0, 0, 1]})", "\"linear\" expects an array of 4 numbers"},
        {R"({"linear": [1, 0, 1, 1]})", "t1 greater than t0"},
        {R"({"constant": [0, 1, "x"]})", "\"constant\" expects finite numbers"},
        {R"({"bezier": [0, 1]})", "unknown curve form \"bezier\""},
        {R"({"keys": [[0, 0], [0.5, 1]], "linear": [0, 0, 1, 1]})", "expected a curve"},
        {R"({"keys": [[1, 0], [0.5, 1]]})", "/keys/1: key times must increase"},
        {R"(3)", "expected a curve"},
    };
    for (const Bad& c : cases) {
        KeyframeCurve curve;
        std::string error;
        EXPECT_FALSE(KeyframeCurve::FromJson(nlohmann::json::parse(c.json), curve, error)) << c.json;
        // The error is printed on a mismatch, so a reworded message shows up next to the input
        // that caused it.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " gave: " << error;
    }
}

// A component carrying a curve, read from a template through the field type.
struct CurveHolder : Component {
    // The default is a flat 1, which differs from both curves the templates below supply.
    KeyframeCurve curve = KeyframeCurve::Constant(0, 1, 1);
    static void Reflect(TypeBuilder<CurveHolder>& t) { t.Field("curve", &CurveHolder::curve); }
};

TEST(KeyframeCurve, TemplatesCarryCurvesAndNameTheFileOfABadOne) {
    // The registry is declared before the Resources that is given its address, so it is destroyed
    // after it. The component type has to be added before a template naming it is parsed.
    TypeRegistry types;
    types.Add<CurveHolder>("CurveHolder");
    Resources resources(SLOWSHOT_RESOURCE_DIR, &types);
    // Splices the curve's JSON into a minimal template. The closing "}}]}}" ends, in turn, the
    // fields, the component, the component list, the root and the document.
    auto text = [](const char* curve) {
        return std::string(R"({"format": 1, "root": {"name": "A", "components": [{"type": "CurveHolder", "fields": {"curve": )") +
               curve + "}}]}}";
    };
    std::string error;
    auto good = resources.ParseTemplate(text(R"({"linear": [0, 0, 2, 4]})"), "Test/Good", "Test/Good.json", error);
    ASSERT_TRUE(good) << error;
    auto bad = resources.ParseTemplate(text(R"([[0, 0], [0, 1]])"), "Test/Bad", "Test/Bad.json", error);
    EXPECT_FALSE(bad);
    // The curve reader knows neither the file nor the field, so these checks show that the
    // template reader adds both to the reason it was given.
    EXPECT_NE(error.find("Test/Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("curve"), std::string::npos) << error;
    EXPECT_NE(error.find("key times must increase"), std::string::npos) << error;
}

} // namespace
