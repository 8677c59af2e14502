#pragma once
// The platform context of one run: the scene with its clock and routines, the
// resources, the component registry, the random source and the wall clock.
// Engine::Current() is the running engine (the one the app or a test created).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlatformConfig.h"

namespace engine {

class SettingsStore;
class TweenSystem;
class PhysicsWorld;
namespace ui { class UiSystem; }

struct EngineConfig {
    std::filesystem::path resourceRoot = SLOWSHOT_RESOURCE_DIR;
    uint64_t seed = 0x5eed5107u;
    /// Fixed-step runs: asynchronous loads finish on the next frame, whatever the worker's speed.
    bool deterministic = false;
    /// Where the player's profile ("profile.db") lives; empty = SettingsStore::DefaultDirectory().
    std::filesystem::path dataDirectory;
    /// Window, render backend and audio device (default: null renderer, silent audio).
    PlatformConfig platform;
};

class Platform;

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this run, or nullptr when none exists.
    static Engine* Current();
    /// Distinct for every engine made in this process, never reused (a new engine may take
    /// an old one's address): lets per-run state such as the game's singletons start afresh.
    uint64_t runId() const { return runId_; }

    Scene& scene() { return *scene_; }
    Time& time() { return scene_->time(); }
    Resources& resources() { return *resources_; }
    TypeRegistry& types() { return types_; }
    Random& random() { return random_; }
    Clock& clock() { return clock_; }
    /// The 2D physics world; stepped in FixedUpdate (engine/physics/PhysicsWorld.h).
    PhysicsWorld& physics() { return *physics_; }
    const EngineConfig& config() const { return config_; }
    /// The player's settings store, opened on first use; saved once more (SaveNow) when the engine ends.
    SettingsStore& settings();
    /// The tweens of this run, advanced in the frame's Animation phase.
    TweenSystem& tweens() { return *tweens_; }
    /// Window, renderer, input, audio and vibration (engine/platform/Platform.h).
    Platform& platform() { return *platform_; }
    /// The UI: canvases, layout and the pointer's routing (engine/ui/UiSystem.h).
    ui::UiSystem& ui() { return *ui_; }

    /// Clones a template at the root or under `parent` (world position/rotation when given).
    GameObject* Instantiate(const Template& tpl, Transform* parent = nullptr,
                            std::optional<glm::vec3> position = std::nullopt,
                            std::optional<glm::quat> rotation = std::nullopt);
    /// Loads a template by resource path and clones it; nullptr (and a logged error) on failure.
    GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr,
                            std::optional<glm::vec3> position = std::nullopt,
                            std::optional<glm::quat> rotation = std::nullopt);

    /// One frame of `unscaledDelta` real seconds.
    void Tick(float unscaledDelta) { scene_->Tick(unscaledDelta); }

    /// Asks the loop to stop after the current frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    EngineConfig config_;
    TypeRegistry types_;
    Random random_;
    Clock clock_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Platform> platform_;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<ui::UiSystem> ui_;
    uint64_t runId_ = 0;
};

/// Registers the engine's own component types.
void RegisterEngineTypes(TypeRegistry& types);

} // namespace engine
