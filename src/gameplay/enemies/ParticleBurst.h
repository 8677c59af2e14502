#pragma once
// A short burst of simple particles drawn as vector shapes: impact sparks, blood
// droplets, an ejected casing or a dropped magazine. Every enable is a fresh burst,
// thrown along the object's right axis (within `spread` degrees either side) on its
// first frame, so a spawner may still turn the object after spawning it (blood follows
// the projectile that way). Particles fall with `gravity`, slow with `drag`, shrink and
// fade over their life; the object itself returns to its pool by its DeSpawnByTime.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Drawable.h"

namespace slowshot {

enum class ParticleShape { Disc, Streak, Box };

} // namespace slowshot

template <> struct engine::EnumNames<slowshot::ParticleShape> {
    static constexpr std::array<const char*, 3> names{"Disc", "Streak", "Box"};
};

namespace slowshot {

class ParticleBurst : public engine::Drawable {
public:
    int count = 8;
    ParticleShape shape = ParticleShape::Disc;
    /// Units per second at launch, drawn between the two.
    float speedMin = 2.0f;
    float speedMax = 5.0f;
    /// Half-angle of the cone around the right axis, degrees (180 = every direction).
    float spread = 30.0f;
    /// Units per second squared, downwards.
    float gravity = 0.0f;
    /// Fraction of speed lost per second.
    float drag = 0.0f;
    /// Seconds (game time) each particle lives, drawn between the two.
    float lifeMin = 0.15f;
    float lifeMax = 0.3f;
    /// Disc radius / streak width / box size scale at birth and at death.
    float sizeStart = 0.06f;
    float sizeEnd = 0.0f;
    /// Box: width and height at size 1.
    glm::vec2 boxSize{1.0f, 1.0f};
    /// Streak: length per unit of speed (seconds of motion it shows).
    float streakTime = 0.03f;
    /// Box: spin at launch, degrees per second, drawn in +-spin.
    float spin = 0.0f;
    engine::Color colorStart = engine::Color::White();
    engine::Color colorEnd = engine::Color::White().WithAlpha(0.0f);
    /// Box: an optional stripe colour across the box (a casing's brass rim).
    engine::Color outlineColor = engine::Color::Clear();
    float outlineWidth = 0.0f;

    static void Reflect(engine::TypeBuilder<ParticleBurst>& t);

    /// Particles still alive (after the burst was thrown).
    int aliveCount() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Draw(engine::DrawContext& ctx) override;

private:
    struct Particle {
        glm::vec2 position, velocity;
        float angle, angularVelocity, age, life;
    };
    void Throw();
    std::vector<Particle> particles_;
    bool thrown_ = false;
};

} // namespace slowshot
