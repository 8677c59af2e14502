#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {
Engine*& CurrentEngine() {
    static Engine* current = nullptr;
    return current;
}
} // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    previous_ = CurrentEngine();
    CurrentEngine() = this;
    RegisterEngineTypes(types_);
    resources_ = std::make_unique<Resources>(config_.resourceRoot, &types_);
    resources_->SetDeterministic(config_.deterministic);
    scene_ = std::make_unique<Scene>(this);
    scene_->AddSystem(FramePhase::EarlyUpdate, -1000,
                      [this] { resources_->Update(scene_->time().frameCount); });
    tweens_ = std::make_unique<TweenSystem>(scene_->time());
    scene_->AddSystem(FramePhase::Animation, 0, [this] { tweens_->Update(); });
}

Engine::~Engine() {
    scene_->SendApplicationQuit();
    scene_.reset(); // hooks may still use resources, the registry and the tweens
    tweens_.reset();
    resources_.reset();
    if (settings_) settings_->Save(); // keys written without an explicit save reach the disk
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
