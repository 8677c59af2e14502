/*
 * Checks how JSON templates are read, refused, cached and turned into object trees, using files
 * that each test writes into its own temporary folder. Component types declare their fields
 * through Reflect, and the fixture registers them under the names the files use. Instantiate then
 * builds the tree, fills the fields and resolves the references before Awake runs. Refused files
 * must leave an error naming the file and the place in it. The later tests load asynchronously,
 * tick one frame, and count builds to see whether the loader or the main thread did the work.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Files give the name and not the number: "Angry" becomes Mood::Angry through the EnumNames table
// further down, and a name missing from that table is refused.
enum class Mood { Calm, Angry };

// A plain record, not a component, used as the element of a list field. Its own Reflect lets an
// error inside it be located, as in route/1/at. A file may leave a member out, as the second
// waypoint in kGuard does with wait.
struct Waypoint {
    glm::vec2 at{0.0f};
    float wait = 0.0f;
    static void Reflect(TypeBuilder<Waypoint>& t) { t.Field("at", &Waypoint::at).Field("wait", &Waypoint::wait); }
};

// Gathers many kinds of reflected field in one component: numbers, a flag, text, a colour, an
// enum, a list of records, references into the tree and a link to another template.
struct Guard : Component {
    float speed = 1.0f;
    int ammo = 0;
    bool alert = false;
    std::string call;
    Color tint;
    Mood mood = Mood::Calm;
    std::vector<Waypoint> route;
    Ref<GameObject> eye;
    Ref<Transform> hand;
    TemplateRef bullet;
    bool sawFieldsInAwake = false;
    // 3.5 is the speed in kGuard, not the default of 1, and eye points to a child object. The flag
    // is therefore true just when values were filled in and references resolved before Awake.
    void Awake() override { sawFieldsInAwake = speed == 3.5f && eye; }
    // The names given here are the keys a file may use, and others are refused. sawFieldsInAwake
    // is not listed, so a file cannot set it.
    static void Reflect(TypeBuilder<Guard>& t) {
        t.Field("speed", &Guard::speed)
            .Field("ammo", &Guard::ammo)
            .Field("alert", &Guard::alert)
            .Field("call", &Guard::call)
            .Field("tint", &Guard::tint)
            .Field("mood", &Guard::mood)
            .Field("route", &Guard::route)
            .Field("eye", &Guard::eye)
            .Field("hand", &Guard::hand)
            .Field("bullet", &Guard::bullet);
    }
};

// Refers to a component, not an object. In kGuard it sits on a grandchild and points back to the
// root's Guard, while that Guard points down, so references run both ways through the tree.
struct Marker : Component {
    Ref<Guard> guard;
    static void Reflect(TypeBuilder<Marker>& t) { t.Field("guard", &Marker::guard); }
};

/// Places another template under itself when it wakes, as a panel places its panels.
struct Spawner : Component {
    TemplateRef next;
    void Awake() override {
        // A template that cannot be had gives null and nothing is placed. Instantiating inside
        // Awake nests: the new tree's own Awake runs before this call returns, which is how a
        // template naming itself recurses.
        if (auto t = next.Get(engine().resources())) Instantiate(scene(), *t, transform());
    }
    static void Reflect(TypeBuilder<Spawner>& t) { t.Field("next", &Spawner::next); }
};

/// A value built from a resource, as a skeleton is built from its JSON.
struct Saddle {
    int size = 0;
    static std::atomic<int> builds; // the builder runs on the loader thread
    // Reports failure through error and a null result and does no logging itself. That lets the
    // same function serve the loader, which prepares quietly, and Awake, which logs.
    static std::shared_ptr<const Saddle> Read(const Resources& r, std::string_view path, std::string& error) {
        // Counted before anything can fail, so an attempt on a missing file counts as well.
        ++builds;
        std::optional<nlohmann::json> doc = r.ReadJsonFile(path, error);
        if (!doc || !doc->contains("size")) return nullptr;
        auto s = std::make_shared<Saddle>();
        s->size = (*doc)["size"].get<int>();
        return s;
    }
};
std::atomic<int> Saddle::builds{0};

/// Loads a saddle and places its horse when it wakes, as a soldier loads its skeleton and gun.
struct Rider : Component {
    std::string saddle;
    std::string horse;
    int saddleSize = 0;
    void Awake() override {
        Resources& r = engine().resources();
        // The builder runs just when no saddle for this path is held yet. If the loader prepared
        // one, it is returned and Read is not called again.
        if (auto s = r.LoadDerived<Saddle>(saddle, [&r](std::string_view p) {
                std::string error;
                auto v = Saddle::Read(r, p, error);
                if (!v) Log::Error(error);
                return v;
            }))
            saddleSize = s->size;
        // Does not depend on the saddle: when that fails the horse is still tried, so a rider
        // missing both logs both.
        if (auto h = r.LoadTemplate(horse)) Instantiate(scene(), *h, transform());
    }
    static void Reflect(TypeBuilder<Rider>& t) {
        // Works from the JSON of the fields, so the needs are known before any Rider exists. It
        // has to name the same types and paths as Awake loads, or Awake ends up building them on
        // the main thread. Keys left out of the file add no need.
        t.Field("saddle", &Rider::saddle).Field("horse", &Rider::horse).Needs([](const nlohmann::json& f, ResourceNeeds& n) {
            if (f.contains("saddle")) n.Derived<Saddle>(f["saddle"].get<std::string>(), &Saddle::Read);
            if (f.contains("horse")) n.Template(f["horse"].get<std::string>());
        });
    }
};

} // namespace

// The position in the array is the enumerator's value, Calm 0 and Angry 1, so order and length
// must follow Mood. A specialisation has to stand in a namespace that encloses its template, which
// is why the unnamed namespace is closed around it.
template <> struct engine::EnumNames<Mood> {
    static constexpr std::array<const char*, 2> names{"Calm", "Angry"};
};

namespace {

class TemplateTest : public ::testing::Test {
protected:
    // The seed and the test name go into the folder name, so tests of one run do not share files.
    fs::path root = fs::temp_directory_path() /
                    ("slowshot-templates-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        // A run that stopped early may have left a folder of the same name, and its files would be
        // read as if this test had written them.
        fs::remove_all(root);
        fs::create_directories(root / "Units");
        EngineConfig cfg;
        cfg.resourceRoot = root;
        cfg.deterministic = true;
        engine = std::make_unique<Engine>(cfg);
        // Registered before any file is loaded, since a template that names an unknown component
        // type is refused.
        engine->types().Add<Guard>("Guard");
        engine->types().Add<Marker>("Marker");
        engine->types().Add<Spawner>("Spawner");
        engine->types().Add<Rider>("Rider");
        // Guard files point their bullet field here. A template field naming a missing file fails
        // the whole load, so this one exists for each test.
        Write("Units/Bullet", R"({"format": 1, "root": {"name": "Bullet"}})");
    }
    void TearDown() override {
        // The engine goes first, so that its loader is no longer reading the folder when it is
        // deleted.
        engine.reset();
        fs::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        // Creates the folder the path asks for, so a test can write to "Bad/syntax" without making
        // "Bad" first.
        fs::create_directories((root / (path + ".json")).parent_path());
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete when Write returns.
        std::ofstream(root / (path + ".json")) << text;
    }
};

// The references "eye" and "hand" name ids that appear further down in the file, so they cannot be
// resolved while reading straight through. "guard" is the id of a component, the other two are ids
// of objects.
constexpr const char* kGuard = R"({
  "format": 1,
  "root": {
    "name": "Guard", "tag": "Enemy", "layer": 3, "position": [2, 1], "rotation": 90,
    "components": [{
      "type": "Guard", "id": "guard",
      "fields": {
        "speed": 3.5, "ammo": 6, "alert": true, "call": "halt", "tint": "#FF8000",
        "mood": "Angry", "route": [{"at": [1, 2], "wait": 0.5}, {"at": [3, 4]}],
        "eye": {"ref": "eye"}, "hand": {"ref": "hand"}, "bullet": "Units/Bullet"
      }
    }],
    "children": [
      {"name": "Head", "id": "eye", "position": [0, 1],
       "children": [{"name": "Hand", "id": "hand", "active": false,
                     "components": [{"type": "Marker", "fields": {"guard": {"ref": "guard"}}}]}]}
    ]
  }
})";

TEST_F(TemplateTest, InstantiateBuildsTheTreeWithFieldsAndReferences) {
    Write("Units/Guard", kGuard);
    // The position passed in replaces the file's [2, 1], while the file's rotation of 90 is kept;
    // both are checked below.
    GameObject* g = engine->Instantiate("Units/Guard", nullptr, glm::vec3(10, 0, 0));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->name(), "Guard(Clone)");
    EXPECT_NE(g->name().find("Clone"), std::string::npos);
    EXPECT_EQ(g->tag(), "Enemy");
    EXPECT_EQ(g->layer(), 3);
    EXPECT_FLOAT_EQ(g->transform()->position().x, 10.0f);
    EXPECT_NEAR(g->transform()->eulerAngles().z, 90.0f, 1e-3f);
    auto* guard = g->GetComponent<Guard>();
    ASSERT_NE(guard, nullptr);
    EXPECT_TRUE(guard->sawFieldsInAwake);
    EXPECT_EQ(guard->ammo, 6);
    EXPECT_TRUE(guard->alert);
    EXPECT_EQ(guard->call, "halt");
    EXPECT_EQ(guard->tint, Color::Hex(0xFF8000));
    EXPECT_EQ(guard->mood, Mood::Angry);
    ASSERT_EQ(guard->route.size(), 2u);
    EXPECT_EQ(guard->route[1].at, glm::vec2(3, 4));
    EXPECT_FLOAT_EQ(guard->route[0].wait, 0.5f);
    // A fatal check, because the next line follows the reference and could not do so if it were
    // empty.
    ASSERT_TRUE(guard->eye);
    EXPECT_EQ(guard->eye->name(), "Head");
    ASSERT_TRUE(guard->hand);
    // The hand object is inactive in the file. It is still built, and references to it and to its
    // Marker still resolve.
    EXPECT_FALSE(guard->hand->gameObject()->activeSelf());
    EXPECT_EQ(guard->bullet.path, "Units/Bullet");
    ASSERT_NE(guard->bullet.Get(engine->resources()), nullptr);
    auto* marker = guard->hand->gameObject()->GetComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->guard.Get(), guard);

    // Two clones are independent trees.
    GameObject* g2 = engine->Instantiate("Units/Guard");
    // Ids belong to one clone: the second guard's eye must be the Head of its own tree and not
    // that of the first.
    EXPECT_NE(g2->GetComponent<Guard>()->eye.Get(), guard->eye.Get());
}

TEST_F(TemplateTest, BadFilesAreRejectedWithFileAndPath) {
    // The name doubles as the file name, so the error can be checked for it. The message is a
    // fragment that the error must contain.
    struct Case { const char* name; const char* text; const char* message; };
    // Several numbers are picked to slip through a careless conversion. 4294967296 is 2 to the
    // power 32 and would wrap to 0 in 32 bits. 4294967297 would wrap to 1 and pass as a layer, so
    // the range must be checked before narrowing. 1e39 fits a double but not a float.
    const Case cases[] = {
        {"syntax", R"({"format": 1, "root": {"name": )", "parse error"},
        {"noformat", R"({"root": {"name": "A"}})", "/format"},
        {"future", R"({"format": 9, "root": {"name": "A"}})", "format 9 is not readable"},
        {"unknowncomp", R"({"format": 1, "root": {"name": "A", "components": [{"type": "Nope"}]}})",
         "/root/components/0/type: unknown component \"Nope\""},
        {"unknownfield", R"({"format": 1, "root": {"name": "A", "components": [{"type": "Guard", "fields": {"sped": 1}}]}})",
         "/root/components/0/fields/sped: unknown field of Guard"},
        {"wrongtype", R"({"format": 1, "root": {"name": "A", "components": [{"type": "Guard", "fields": {"speed": "fast"}}]}})",
         "/root/components/0/fields/speed: expected a number"},
        {"badenum", R"({"format": 1, "root": {"name": "A", "components": [{"type": "Guard", "fields": {"mood": "Sad"}}]}})",
         "unknown name \"Sad\""},
        {"badrecord", R"({"format": 1, "root": {"name": "A", "components": [{"type": "Guard", "fields": {"route": [{"at": [1, 2]}, {"at": "x"}]}}]}})",
         "/root/components/0/fields/route/1/at: expected an array of 2 numbers"},
        {"dangling", R"({"format": 1, "root": {"name": "A", "components": [{"type": "Guard", "fields": {"eye": {"ref": "ghost"}}}]}})",
         "dangling reference to \"ghost\""},
        {"duplicate", R"({"format": 1, "root": {"name": "A", "id": "x", "children": [{"name": "B", "id": "x"}]}})",
         "duplicate id \"x\""},
        {"missingtemplate", R"({"format": 1, "root": {"name": "A", "components": [{"type": "Guard", "fields": {"bullet": "Units/None"}}]}})",
         "no template \"Units/None\""},
        {"badlayer", R"({"format": 1, "root": {"name": "A", "layer": 40}})", "/root/layer: layer must be 0-31"},
        {"unknownkey", R"({"format": 1, "root": {"name": "A", "colour": 1}})", "/root/colour: unknown key"},
        {"nan", R"({"format": 1, "root": {"name": "A", "position": [1, "x"]}})", "/root/position"},
        // Numbers of the right kind that do not fit the field.
        {"hugeint", R"({"format": 1, "root": {"name": "A", "components": [{"type": "Guard", "fields": {"ammo": 1e300}}]}})",
         "/root/components/0/fields/ammo: expected an integer"},
        {"wideint", R"({"format": 1, "root": {"name": "A", "components": [{"type": "Guard", "fields": {"ammo": 4294967296}}]}})",
         "/root/components/0/fields/ammo: integer out of range"},
        {"hugefloat", R"({"format": 1, "root": {"name": "A", "components": [{"type": "Guard", "fields": {"speed": 1e300}}]}})",
         "/root/components/0/fields/speed: expected a finite number"},
        {"widelayer", R"({"format": 1, "root": {"name": "A", "layer": 4294967297}})", "/root/layer: layer must be 0-31"},
        {"textformat", R"({"format": "1", "root": {"name": "A"}})", "/format: expected the format number"},
        {"hugeposition", R"({"format": 1, "root": {"name": "A", "position": [1e39, 0]}})", "/root/position"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string("Bad/") + c.name, c.text);
        // Made anew for each case, so the count below covers this file alone.
        LogCapture log;
        EXPECT_EQ(engine->Instantiate(std::string("Bad/") + c.name), nullptr);
        // One bad file gives exactly one error, not one per layer it passes through. The check is
        // fatal because the first record is read next.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string& msg = log.Records()[0].message;
        EXPECT_NE(msg.find(std::string(c.name) + ".json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    }
    // A refused template leaves no half-built objects in the scene.
    EXPECT_EQ(engine->scene().ObjectCount(), 0u);
}

/// A template of `depth` objects, each the only child of the one before.
std::string NestedTemplateText(int depth) {
    std::string text = R"({"format": 1, "root": )";
    // Starts at 1 because the leaf is itself one object: a depth of 3 gives two wrappers and the
    // leaf. The closing loop must run the same number of times.
    for (int i = 1; i < depth; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 1; i < depth; ++i) text += "]}";
    return text + "}";
}

/// The same tree built in memory, where no parser bounds it.
nlohmann::json NestedTemplateDoc(int depth) {
    nlohmann::json doc = {{"format", 1}, {"root", nlohmann::json::object()}};
    nlohmann::json* node = &doc["root"];
    for (int i = 1; i <= depth; ++i) {
        (*node)["name"] = "n";
        // The last object gets a name but no children, so the tree holds exactly `depth` objects.
        if (i == depth) break;
        (*node)["children"] = nlohmann::json::array();
        // Steps down into the element just added. The pointer stays good because its array
        // receives nothing more.
        node = &(*node)["children"].emplace_back(nlohmann::json::object());
    }
    return doc;
}

/// A one-object template whose component field holds `depth` arrays inside one another.
std::string NestedFieldText(int depth) {
    // A depth of 3 gives [[[]]]. The nesting sits inside one field, so the tree has a single
    // object and the limit on objects cannot be what stops it.
    return R"({"format": 1, "root": {"name": "A", "components": [{"type": "Guard", "fields": {"route": )" +
           std::string(size_t(depth), '[') + std::string(size_t(depth), ']') + "}}]}}";
}

// Files nested far deeper than any real one (a level, a segment, a panel) are refused with
// the file's name and the JSON path where reading stopped, never by overflowing the stack:
// the parse itself is bounded, on the main thread and on the worker that loads levels and
// segments, and so is the walk over a tree that reached the reader by another way.
TEST_F(TemplateTest, DeeplyNestedFilesAreRefusedNamingTheFile) {
    // Errors begin with the full path of the file, not the resource path, so the expected text is
    // built from this.
    const std::string file = (root / "Units/Deep.json").string();
    struct Shape { const char* what; std::string (*text)(int); };
    for (Shape shape : {Shape{"objects", NestedTemplateText}, Shape{"a field", NestedFieldText}}) {
        for (int depth : {10000, 100000}) {
            SCOPED_TRACE(std::string(shape.what) + " " + std::to_string(depth) + " deep");
            Write("Units/Deep", shape.text(depth));
            // The same resource path is rewritten for each depth, so anything held for it has to
            // go before the new text is read.
            engine->resources().ClearCache();
            LogCapture log;
            EXPECT_EQ(engine->resources().LoadTemplate("Units/Deep"), nullptr);
            EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": /root/"));
            EXPECT_TRUE(log.Contains(LogLevel::Error, ": nested deeper than 256 levels"));

            // Without this the checks on the asynchronous load could be met by errors left from
            // the direct one.
            log.Clear();
            ResourceRequest request = engine->resources().LoadTemplateAsync("Units/Deep");
            engine->Tick(1.0f / 60.0f);
            ASSERT_TRUE(request.isDone());
            EXPECT_EQ(request.asset(), nullptr);
            EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": /root/"));
            EXPECT_TRUE(log.Contains(LogLevel::Error, ": nested deeper than 256 levels"));
        }
    }
    for (int depth : {10000, 100000}) {
        std::string error;
        // Hands over a document that is already built, so the parser's limit of 256 levels plays
        // no part and the reader's own limit of 64 objects has to stop the walk.
        EXPECT_EQ(Template::Parse(NestedTemplateDoc(depth), "Units/Deep", file, engine->types(), &engine->resources(),
                                  &engine->resources().layers(), error),
                  nullptr);
        // Searching backwards from position 0 can match just at the start, so this checks that the
        // error begins with the file and the path.
        EXPECT_EQ(error.rfind(file + ": /root/children/0/", 0), 0u) << error;
        EXPECT_NE(error.find(": objects nested deeper than 64 levels"), std::string::npos) << error;
    }

    // The limit itself: 64 objects in one chain load; with a 65th the file names that one.
    Write("Units/Deep", NestedTemplateText(Template::kMaxDepth));
    engine->resources().ClearCache();
    EXPECT_NE(engine->resources().LoadTemplate("Units/Deep"), nullptr);
    // Each object below the root adds two JSON levels, its array and itself. 65 objects take 130
    // levels with the outer one, well under the parser's 256, so it is the limit on objects that
    // answers.
    Write("Units/Deep", NestedTemplateText(Template::kMaxDepth + 1));
    engine->resources().ClearCache();
    LogCapture log;
    EXPECT_EQ(engine->resources().LoadTemplate("Units/Deep"), nullptr);
    std::string deepest = "/root";
    // 64 steps down from the root lead to the 65th object, the first one over the limit.
    for (int i = 0; i < Template::kMaxDepth; ++i) deepest += "/children/0";
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": " + deepest + ": objects nested deeper than 64 levels"));
}

// A template that places itself, here directly (a panel listing itself among its panels),
// stops after Template::kMaxNestedInstantiations levels with an error naming the file instead
// of overflowing the stack.
TEST_F(TemplateTest, ATemplateThatPlacesItselfStopsNamingTheFile) {
    Write("Units/Loop",
          R"({"format": 1, "root": {"name": "Loop", "components": [{"type": "Spawner", "fields": {"next": "Units/Loop"}}]}})");
    LogCapture log;
    GameObject* loop = engine->Instantiate("Units/Loop");
    // The placement that was refused is the innermost. The trees around it are kept and the
    // outermost is returned.
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, (root / "Units/Loop.json").string() + ": instantiated inside 16 other"));
    int depth = 1;
    // Each loop holds one further loop as its first child. Counting starts at 1 for the outermost,
    // so 16 objects stand in the chain and the seventeenth was the one refused.
    for (Transform* t = loop->transform(); !t->children().empty(); t = t->children().front()) ++depth;
    EXPECT_EQ(depth, Template::kMaxNestedInstantiations);
    // The count of nested calls must return to zero after a refusal, or later instantiations would
    // start with part of the limit used up.
    EXPECT_EQ(engine->scene().instantiationDepth, 0);
}

TEST_F(TemplateTest, ResourcePathsStayInsideTheResourceFolder) {
    LogCapture log;
    for (const char* p : {"../etc/passwd", "/etc/passwd", "Units/../../x", ""})
        EXPECT_FALSE(engine->resources().Exists(p, ResourceKind::Template)) << p;
    // A path that does exist is accepted, so the refusals above do not come from Exists turning
    // everything down.
    EXPECT_TRUE(engine->resources().Exists("Units/Bullet", ResourceKind::Template));
}

TEST_F(TemplateTest, TextResourcesMapToCsvFiles) {
    fs::create_directories(root / "Config");
    // The extension stays out of the resource path: "Config/DataGun" is asked for as text and
    // found as a .csv file. The content comes back unchanged, including the final line break.
    std::ofstream(root / "Config/DataGun.csv") << "id,name\n0,Pistol\n";
    auto text = engine->resources().LoadText("Config/DataGun");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "id,name\n0,Pistol\n");
    LogCapture log;
    EXPECT_FALSE(engine->resources().LoadText("Config/Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Config/Missing"));
}

TEST_F(TemplateTest, AsyncLoadCompletesOnTheNextFrameAndIsCached) {
    Write("Units/Guard", kGuard);
    engine->Tick(1.0f / 60.0f);
    ResourceRequest req = engine->resources().LoadTemplateAsync("Units/Guard");
    EXPECT_FALSE(req.isDone()); // never done in the frame it was made
    EXPECT_EQ(req.asset(), nullptr);
    engine->Tick(1.0f / 60.0f);
    ASSERT_TRUE(req.isDone());
    ASSERT_NE(req.asset(), nullptr);
    // Compares addresses: the direct load returns the very object the asynchronous one produced,
    // so the file was not parsed into a second copy.
    EXPECT_EQ(req.asset().get(), engine->resources().LoadTemplate("Units/Guard").get());

    // A failing load also completes, with no asset and a logged error.
    LogCapture log;
    ResourceRequest bad = engine->resources().LoadTemplateAsync("Units/Nothing");
    engine->Tick(1.0f / 60.0f);
    EXPECT_TRUE(bad.isDone());
    EXPECT_EQ(bad.asset(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Units/Nothing"));
}

TEST_F(TemplateTest, AsyncLoadsRepeatFrameForFrame) {
    Write("Units/Guard", kGuard);
    // Several loads in a row finish on exactly the frame after each request, every run.
    for (int run = 0; run < 3; ++run) {
        // Without clearing, the later runs would find both templates in the cache and would no
        // longer test loading from disk.
        engine->resources().ClearCache();
        std::vector<ResourceRequest> reqs;
        std::vector<uint64_t> doneFrames;
        // Four requests for two templates, alternating, so two of them ask for something already
        // requested before any frame has run.
        for (int i = 0; i < 4; ++i) reqs.push_back(engine->resources().LoadTemplateAsync(i % 2 ? "Units/Guard" : "Units/Bullet"));
        uint64_t start = engine->time().frameCount;
        while (doneFrames.size() < reqs.size()) {
            engine->Tick(1.0f / 60.0f);
            // When the four finish in the first tick, one pass records 1 four times and the loop
            // ends. One that finished later would leave a number above 1 in the list.
            for (auto& r : reqs)
                if (r.isDone() && doneFrames.size() < reqs.size()) doneFrames.push_back(engine->time().frameCount - start);
        }
        for (uint64_t f : doneFrames) EXPECT_EQ(f, 1u);
    }
}

// An asynchronous load prepares on the loader what its components will load when they wake:
// the templates and derived values their types declare (Needs), the templates their fields
// name, and in turn those templates' own. Building the tree then parses nothing on the main
// thread. With preparation off (the loads as they were) the Awakes parse all three here.
TEST_F(TemplateTest, AsyncLoadPreparesWhatTheComponentsLoadWhenTheyWake) {
    Write("Units/Saddle", R"({"size": 7})");
    Write("Units/Horse", R"({"format": 1, "root": {"name": "Horse", "components": [
        {"type": "Guard", "fields": {"bullet": "Units/Shell"}}]}})");
    Write("Units/Shell", R"({"format": 1, "root": {"name": "Shell"}})");
    Write("Units/Rider", R"({"format": 1, "root": {"name": "Rider", "components": [
        {"type": "Rider", "fields": {"saddle": "Units/Saddle", "horse": "Units/Horse"}}]}})");
    // Prepared, the saddle is built once by the loader and nothing is built here. Unprepared, the
    // loader builds no saddle, and the saddle, Horse and Shell make 3 builds on the main thread.
    struct Case { bool prepare; uint64_t builtHere; int builtByLoader; };
    for (Case c : {Case{true, 0, 1}, Case{false, 3, 0}}) {
        SCOPED_TRACE(c.prepare ? "prepared" : "not prepared");
        Resources& r = engine->resources();
        // Each case starts with an empty cache; otherwise the second would find what the first had
        // loaded and count nothing.
        r.ClearCache();
        r.SetPrepareNeeds(c.prepare);
        Saddle::builds = 0;
        ResourceRequest req = r.LoadTemplateAsync("Units/Rider");
        engine->Tick(1.0f / 60.0f);
        ASSERT_TRUE(req.isDone());
        ASSERT_NE(req.asset(), nullptr);
        EXPECT_EQ(Saddle::builds.load(), c.builtByLoader);

        // Taken after the request is done, so the count below covers building the tree and the
        // load of Shell, not the request itself.
        const uint64_t before = r.mainThreadBuilds();
        GameObject* g = engine->Instantiate(*req.asset());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetComponent<Rider>()->saddleSize, 7);
        ASSERT_EQ(g->transform()->childCount(), 1u);
        // No Awake here asks for Shell; it is named just by a field of Horse. Loading it inside
        // the measured span shows that preparation followed the chain from Rider through Horse to
        // Shell.
        EXPECT_NE(r.LoadTemplate("Units/Shell"), nullptr);
        EXPECT_EQ(r.mainThreadBuilds() - before, c.builtHere);
        // The total is 1 in both cases: the saddle is built by the loader or by Awake, not by
        // both.
        EXPECT_EQ(Saddle::builds.load(), 1);
        engine->scene().DestroyImmediate(g);
    }
}

// A need is prepared once however many loads name it, and again after the cache is cleared; a
// need that cannot be loaded does not fail the load: the Awake that asks for it logs it.
TEST_F(TemplateTest, EachNeedIsPreparedOnceAndAMissingOneIsLeftToItsAwake) {
    Write("Units/Saddle", R"({"size": 3})");
    Write("Units/Rider", R"({"format": 1, "root": {"name": "Rider", "components": [
        {"type": "Rider", "fields": {"saddle": "Units/Saddle", "horse": "Units/Bullet"}}]}})");
    Write("Units/Rider2", R"({"format": 1, "root": {"name": "Rider2", "components": [
        {"type": "Rider", "fields": {"saddle": "Units/Saddle", "horse": "Units/Bullet"}}]}})");
    Resources& r = engine->resources();
    Saddle::builds = 0;
    for (int round = 0; round < 2; ++round) {
        r.ClearCache();
        // Both requests are made before the tick and name the same saddle and horse, so the second
        // need arises while the first may still be waiting.
        ResourceRequest a = r.LoadTemplateAsync("Units/Rider");
        ResourceRequest b = r.LoadTemplateAsync("Units/Rider2");
        engine->Tick(1.0f / 60.0f);
        ASSERT_TRUE(a.isDone() && b.isDone());
        // The counter is not reset between rounds: one build gives 1 after the first round, and
        // the cleared cache costs one more, giving 2 after the second.
        EXPECT_EQ(Saddle::builds.load(), round + 1);
    }

    // The horse is a plain string, known as a template just through Needs, so a missing one does
    // not fail the load. A TemplateRef field naming a missing file does, as the list of bad files
    // above shows.
    Write("Units/Lost", R"({"format": 1, "root": {"name": "Lost", "components": [
        {"type": "Rider", "fields": {"saddle": "Units/NoSaddle", "horse": "Units/NoHorse"}}]}})");
    LogCapture log;
    ResourceRequest lost = r.LoadTemplateAsync("Units/Lost");
    engine->Tick(1.0f / 60.0f);
    ASSERT_TRUE(lost.isDone());
    ASSERT_NE(lost.asset(), nullptr);
    // Nothing is logged about the horse while preparing; the error comes when Awake asks for it.
    EXPECT_FALSE(log.Contains(LogLevel::Error, "NoHorse"));
    GameObject* g = engine->Instantiate(*lost.asset());
    // The rider is still built, because its Awake goes on past a null saddle and a null horse.
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Units/NoSaddle"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Units/NoHorse"));
}

} // namespace
