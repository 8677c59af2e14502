// A key of the wrong type in any of the engine's data files: each reader names the file and
// the key, falls back the way it does for its other errors, and the game goes on. Each case
// is a fresh engine over a resource folder that holds just the one file, read through the
// path the game reads it by.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/anim/SkeletonData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextCache.h"

#include "support/EngineConfigIn.h"
#include "support/TempDirectory.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

/// Runs the reader (when reading is not already part of starting the engine) and says
/// whether it fell back as it should.
using Probe = std::function<bool(Engine&)>;

struct Case {
    const char* resource; // resource path of the one file written
    const char* text;
    const char* key;      // the JSON path the message must name
    Probe fellBack;
};

bool MixerKeptItsDefault(Engine& e) {
    const AudioMixer& m = e.platform().audio().mixer();
    return m.HasSnapshot("Default") && !m.HasSnapshot("Main") && !m.HasSnapshot("Gameplay");
}
bool AtlasRefused(Engine& e) { return e.platform().renderer().atlases().Get("Test") == nullptr; }
bool FontIs(Engine& e, bool bold, const char* fileName) {
    return fs::path(e.platform().renderer().text().fontFile(bold)).filename() == fileName;
}
bool PhysicsKeptItsDefaults(Engine& e) {
    const PhysicsSettings& s = e.physics().settings();
    return s.gravity == glm::vec2(0.0f, -9.81f) && s.velocityIterations == 8 && s.layers.Find("Player") < 0;
}
bool SkeletonRefused(Engine& e) { return SkeletonData::Load(e.resources(), "Rig/Test") == nullptr; }

TEST(WrongTypes, EveryReaderNamesFileAndKeyAndFallsBack) {
    const Case cases[] = {
        // The mixer refuses the file and keeps only its default snapshot.
        {"Audio/Mixer", R"({"format": "1", "snapshots": {"Main": {"Music": 0}}})", "/format", MixerKeptItsDefault},
        {"Audio/Mixer", R"({"format": 1, "snapshots": {"Main": {"Music": 0}, "Gameplay": {"Music": "-6"}}})",
         "/snapshots/Gameplay/Music", MixerKeptItsDefault},
        {"Audio/Mixer", R"({"format": 1, "snapshots": {"Main": {"Music": 1e300}}})", "/snapshots/Main/Music",
         MixerKeptItsDefault},
        {"Audio/Mixer", R"({"format": 1, "snapshots": ["Main"]})", "/snapshots", MixerKeptItsDefault},
        {"Audio/Mixer", R"({"format": 1, "snapshots": {"Main": {"Sound": 1000}}})", "/snapshots/Main/Sound",
         MixerKeptItsDefault},
        // A font entry that is not a name keeps that entry's default; the other one is read.
        {"Fonts/Fonts", R"({"format": 1, "regular": 12, "bold": "DejaVu Sans Mono:style=Bold"})", "/regular",
         [](Engine& e) { return FontIs(e, false, "DejaVuSans.ttf") && FontIs(e, true, "DejaVuSansMono-Bold.ttf"); }},
        {"Fonts/Fonts", R"({"format": 1, "regular": "DejaVu Serif", "bold": ["DejaVu Sans"]})", "/bold",
         [](Engine& e) { return FontIs(e, false, "DejaVuSerif.ttf") && FontIs(e, true, "DejaVuSans-Bold.ttf"); }},
        {"Fonts/Fonts", R"({"format": "1", "regular": "DejaVu Serif"})", "/format",
         [](Engine& e) { return FontIs(e, false, "DejaVuSans.ttf"); }},
        // An atlas with a bad key is refused: its sprites are not drawn.
        {"Atlas/Test", R"({"format": "1", "sprites": []})", "/format", AtlasRefused},
        {"Atlas/Test", R"({"format": 1, "pixelsPerUnit": "256", "sprites": []})", "/pixelsPerUnit", AtlasRefused},
        {"Atlas/Test", R"({"format": 1, "sprites": [{"name": 0, "shapes": []}]})", "/sprites/0/name", AtlasRefused},
        {"Atlas/Test", R"({"format": 1, "sprites": [{"name": "a", "size": [1e30, 1], "shapes": []}]})",
         "/sprites/0/size", AtlasRefused},
        // Project settings: physics keeps its defaults, sorting layers keep what they can.
        {"ProjectSettings/Physics", R"({"format": 1, "gravity": "down"})", "/gravity", PhysicsKeptItsDefaults},
        {"ProjectSettings/Physics", R"({"format": 1, "layers": {"8": "Player"}, "velocityIterations": 4294967304})",
         "/velocityIterations", PhysicsKeptItsDefaults},
        {"Render/SortingLayers", R"({"format": 1, "layers": ["Default", 3, "Front"]})", "/layers/1",
         [](Engine& e) { return e.platform().renderer().FindSortingLayer("Front") >= 0; }},
        {"Render/SortingLayers", R"({"format": 1, "layers": "Front"})", "/layers",
         [](Engine& e) { return e.platform().renderer().sortingLayers() == std::vector<std::string>{"Default"}; }},
        // A skeleton with a bad key is refused.
        {"Rig/Test", R"({"format": 1, "bones": [{"name": "root", "length": "1"}]})", "/bones/0/length", SkeletonRefused},
        {"Rig/Test", R"({"format": 1, "bones": [{"name": "root", "x": 1e39}]})", "/bones/0/x", SkeletonRefused},
        {"Rig/Test", R"({"format": 1, "outline": "#000000", "bones": [{"name": "root"}]})", "/outline", SkeletonRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.resource) + ": " + c.text);
        TempDirectory resources("slowshot-types"), profile("slowshot-types-profile");
        fs::path file = resources.path() / (std::string(c.resource) + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file) << c.text;
        EngineConfig config = ConfigIn(profile.path());
        config.resourceRoot = resources.path();
        LogCapture log;
        Engine engine(config);
        EXPECT_TRUE(c.fellBack(engine));
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string() + ": " + c.key)) << [&] {
            std::string all;
            for (const LogRecord& r : log.Records()) all += r.message + "\n";
            return all;
        }();
    }
}

} // namespace
