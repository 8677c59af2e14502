#pragma once
// A straight-flying projectile: the shots of enemies and bosses, and the base of the
// player's BulletPlayer. Each frame it flies one step along its local right axis and
// tests the segment it just flew with one line cast: every hit box crossed before the
// nearest surface hears OnEnter on its TriggerEvent (so one shot may pass through
// several boxes), surfaces show an impact, and a layer-8 surface ends the flight.
// Projectiles come from SmartPool and give themselves back when their age reaches
// lifeTime (or they are destroyed when they carry no DeSpawnByTime).
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class AudioSource;
class TrailRenderer;
} // namespace engine

namespace slowshot {

class TriggerEvent;

class Bullet : public engine::Component {
public:
    /// The layer on which projectiles end.
    static constexpr int kLayerEndsProjectiles = 8;

    /// Units per second along the local right axis.
    float speed = 10.0f;
    /// Seconds of flight (game time) before the projectile is removed.
    float lifeTime = 2.0f;
    /// Cleared whenever the projectile is enabled; optional.
    engine::Ref<engine::TrailRenderer> effect;
    /// Layers the projectile can touch at all.
    engine::LayerMask layerTrigger;
    /// Impact effect spawned where the projectile meets a surface; optional.
    engine::TemplateRef effectBulletTrigger;
    /// Layers that count as surfaces: they show the impact and limit what the frame reaches.
    engine::LayerMask layerTriggerEffect;
    /// Velocity given to a dynamic body that the projectile hits, along its right axis.
    float force = 50.0f;
    engine::Ref<engine::AudioSource> audioImpact;

    /// Position at the start of the current frame's step.
    glm::vec3 lastPoss{0.0f};
    /// Hits of the current frame's segment (reused: steady frames allocate nothing).
    std::vector<engine::RaycastHit2D> hitAll;
    /// Relay of the hit being handled.
    engine::Ref<TriggerEvent> triggerEvent;
    /// Squared reach of the current frame's step, then of the nearest surface.
    float maxDistance = 0.0f;
    /// Squared distance of the hit being tested.
    float checkDistance = 0.0f;

    /// One step of flight.
    virtual void Move();
    /// Hit test of the segment from lastPoss to the current position.
    void CheckTrigger();
    /// Plays audioImpact when it is set and not already playing.
    void PlayAudioImpact();

    /// Seconds flown since the projectile was last enabled.
    float age() const { return time; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<Bullet>& t);

protected:
    /// Age in seconds of game time.
    float time = 0.0f;
    /// False for BulletPlayer, which does not take its position as lastPoss when enabled.
    virtual bool SetsLastPositionOnEnable() const { return true; }
    /// The impact template, loaded once (spawned from the pool, never re-read per hit).
    const std::shared_ptr<const engine::Template>& ImpactTemplate();
    /// The frame's game time.
    float FrameTime() const;

private:
    /// Returns the projectile to its pool, or destroys it when it is not pooled.
    void Remove();
    std::shared_ptr<const engine::Template> impact_;
    bool impactLoaded_ = false;
};

} // namespace slowshot
