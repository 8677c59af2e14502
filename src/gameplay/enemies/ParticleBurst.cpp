/*
 * Holds the particles of one burst in a vector that is filled once per enable. OnEnable only
 * empties it and clears thrown_; the first Update fills it through Throw, and later ones move and
 * age what is there. Draw reads the same records and changes none. A dead particle keeps its slot
 * and is skipped by comparing age with life.
 */
#include "gameplay/enemies/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace slowshot {

namespace {
constexpr float kDegToRad = 0.01745329252f;
// A single burst never needs more; a bad template cannot make the frame allocate.
constexpr int kMaxParticles = 64;
} // namespace

void ParticleBurst::Reflect(engine::TypeBuilder<ParticleBurst>& t) {
    t.Base<engine::Drawable>()
        .Field("count", &ParticleBurst::count)
        .Field("shape", &ParticleBurst::shape)
        .Field("speedMin", &ParticleBurst::speedMin)
        .Field("speedMax", &ParticleBurst::speedMax)
        .Field("spread", &ParticleBurst::spread)
        .Field("gravity", &ParticleBurst::gravity)
        .Field("drag", &ParticleBurst::drag)
        .Field("lifeMin", &ParticleBurst::lifeMin)
        .Field("lifeMax", &ParticleBurst::lifeMax)
        .Field("sizeStart", &ParticleBurst::sizeStart)
        .Field("sizeEnd", &ParticleBurst::sizeEnd)
        .Field("boxSize", &ParticleBurst::boxSize)
        .Field("streakTime", &ParticleBurst::streakTime)
        .Field("spin", &ParticleBurst::spin)
        .Field("colorStart", &ParticleBurst::colorStart)
        .Field("colorEnd", &ParticleBurst::colorEnd)
        .Field("outlineColor", &ParticleBurst::outlineColor)
        .Field("outlineWidth", &ParticleBurst::outlineWidth);
}

void ParticleBurst::Awake() {
    // Bounds the field itself because Throw loops over it: -3 becomes 0 and 200 becomes 64, so the
    // reserve below covers the whole burst.
    count = std::clamp(count, 0, kMaxParticles);
    particles_.reserve(size_t(count));
}

void ParticleBurst::OnEnable() {
    Drawable::OnEnable();
    // clear keeps the capacity reserved in Awake, so a reused object refills without allocating.
    particles_.clear();
    thrown_ = false;
}

void ParticleBurst::Throw() {
    thrown_ = true;
    engine::Random& rnd = engine().random();
    const engine::Transform* t = transform();
    const glm::vec3 r = t->right();
    const float base = std::atan2(r.y, r.x);
    const glm::vec2 origin(t->position());
    for (int i = 0; i < count; ++i) {
        const float a = base + rnd.Range(-spread, spread) * kDegToRad;
        const float v = rnd.Range(speedMin, speedMax);
        // The launch angle is also a box's starting rotation. Life has a floor of a millisecond
        // because Draw divides by it.
        particles_.push_back({origin, glm::vec2(std::cos(a), std::sin(a)) * v, a,
                              rnd.Range(-spin, spin) * kDegToRad, 0.0f, std::max(rnd.Range(lifeMin, lifeMax), 1e-3f)});
    }
}

int ParticleBurst::aliveCount() const {
    int n = 0;
    for (const Particle& p : particles_) n += p.age < p.life;
    return n;
}

void ParticleBurst::Update() {
    if (!thrown_) {
        Throw();
        return; // born where the spawner left the object; they move from the next frame
    }
    const float dt = Component::time().deltaTime;
    // Floored at zero so that a long frame stops a particle instead of reversing it: drag 4 with
    // dt 0.5 gives -1, used as 0.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        if (p.age >= p.life) continue;
        // Velocity changes before position, so this frame's move already includes its drag and
        // gravity.
        p.velocity = p.velocity * keep + glm::vec2(0.0f, -gravity * dt);
        p.position += p.velocity * dt;
        p.angle += p.angularVelocity * dt;
        p.age += dt;
    }
}

void ParticleBurst::Draw(engine::DrawContext& ctx) {
    if (!thrown_ || particles_.empty()) return;
    ctx.Begin(*this);
    const engine::Affine2& m = ctx.worldToScreen;
    for (const Particle& p : particles_) {
        if (p.age >= p.life) continue;
        const float f = p.age / p.life;
        const float size = sizeStart + (sizeEnd - sizeStart) * f;
        // A negative sizeEnd ends a particle early: from 0.06 to -0.06, size reaches zero at f =
        // 0.5.
        if (size <= 0.0f) continue;
        engine::Fill fill;
        fill.color = engine::Lerp(colorStart, colorEnd, f);
        switch (shape) {
        case ParticleShape::Disc:
            ctx.tess.Circle(m, p.position, size, fill);
            break;
        case ParticleShape::Streak: {
            // The tail is where the present velocity would have put the particle streakTime
            // seconds ago: 5 units per second with 0.03 gives 0.15 units, shrinking as the
            // particle slows.
            const glm::vec2 tail = p.position - p.velocity * streakTime;
            ctx.tess.Capsule(m, tail, p.position, size * 0.5f, fill);
            break;
        }
        case ParticleShape::Box: {
            const glm::vec2 c(std::cos(p.angle), std::sin(p.angle));
            // The box's turned x axis, the perpendicular to it, and its centre. Multiplied on the
            // right of m, this applies before the screen transform.
            const engine::Affine2 local{c, {-c.y, c.x}, p.position};
            fill.outlineWidth = outlineWidth;
            fill.outlineColor = engine::Lerp(outlineColor, outlineColor.WithAlpha(0.0f), f);
            ctx.tess.Rect(m * local, boxSize * size, fill);
            break;
        }
        }
    }
    ctx.End();
}

} // namespace slowshot
