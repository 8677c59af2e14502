#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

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
    // Physics settings name the layers, so they load before any template is read.
    physics_ = std::make_unique<PhysicsWorld>();
    physics_->LoadSettings(*resources_);
    scene_ = std::make_unique<Scene>(this);
    physics_->AttachTo(*scene_);
    scene_->AddSystem(FramePhase::EarlyUpdate, -1000,
                      [this] { resources_->Update(scene_->time().frameCount); });
}

Engine::~Engine() {
    scene_->SendApplicationQuit();
    scene_.reset(); // hooks may still use resources, the registry and physics
    physics_.reset();
    resources_.reset();
    CurrentEngine() = previous_;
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
