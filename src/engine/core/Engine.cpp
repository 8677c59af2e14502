#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "engine/platform/Platform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
Engine*& CurrentEngine() {
    static Engine* current = nullptr;
    return current;
}
} // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    static uint64_t lastRunId = 0;
    runId_ = ++lastRunId;
    previous_ = CurrentEngine();
    CurrentEngine() = this;
    RegisterEngineTypes(types_);
    resources_ = std::make_unique<Resources>(config_.resourceRoot, &types_);
    resources_->SetDeterministic(config_.deterministic);
    // Physics settings name the layers, so they load before any template is read.
    physics_ = std::make_unique<PhysicsWorld>();
    physics_->LoadSettings(*resources_);
    scene_ = std::make_unique<Scene>(this);
    physics_->AttachTo(*scene_);
    scene_->AddSystem(FramePhase::EarlyUpdate, -1000,
                      [this] { resources_->Update(scene_->time().frameCount); });
    tweens_ = std::make_unique<TweenSystem>(scene_->time());
    scene_->AddSystem(FramePhase::Animation, 0, [this] { tweens_->Update(); });
    platform_ = std::make_unique<Platform>(*this, config_.platform);
    ui_ = std::make_unique<ui::UiSystem>(*this);
}

Engine::~Engine() {
    scene_->SendApplicationQuit();
    // Scene hooks may still use every service, so the scene goes first.
    scene_.reset();
    ui_.reset();
    tweens_.reset();
    platform_.reset();
    physics_.reset();
    resources_.reset();
    // Keys written without an explicit save reach the disk; while saves fail this is one more
    // try, however soon after the last.
    if (settings_) settings_->SaveNow();
    CurrentEngine() = previous_;
}

SettingsStore& Engine::settings() {
    if (!settings_) {
        std::filesystem::path dir =
            config_.dataDirectory.empty() ? SettingsStore::DefaultDirectory() : config_.dataDirectory;
        settings_ = SettingsStore::Open(dir / "profile.db");
    }
    return *settings_;
}

Engine* Engine::Current() { return CurrentEngine(); }

GameObject* Engine::Instantiate(const Template& tpl, Transform* parent, std::optional<glm::vec3> position,
                                std::optional<glm::quat> rotation) {
    return engine::Instantiate(*scene_, tpl, parent, position, rotation);
}

GameObject* Engine::Instantiate(std::string_view templatePath, Transform* parent, std::optional<glm::vec3> position,
                                std::optional<glm::quat> rotation) {
    auto tpl = resources_->LoadTemplate(templatePath);
    if (!tpl) return nullptr;
    return Instantiate(*tpl, parent, position, rotation);
}

} // namespace engine
