/*
 * Predicts what the player's bullet would meet if fired along the aim line. FromTemplate reduces a
 * bullet template to a range and two layer masks; Look spends that range leg by leg through
 * physics queries, turning at mirrors, and reports a target, a hostage or nothing. Look fills the
 * member hits_ anew for each leg, so one instance must not be used by two looks at once.
 */
#include "autoplay/AutoplayLineOfFire.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "gameplay/enemies/TriggerEvent.h"

namespace slowshot {

namespace {
constexpr const char* kBulletComponent = "BulletPlayer";
constexpr size_t kExpectedHits = 32;
} // namespace

std::optional<AutoplayBulletPath> AutoplayBulletPath::FromTemplate(const engine::Template& bullet,
                                                                   const engine::Resources& resources,
                                                                   std::string& error) {
    for (const engine::TemplateComponent& c : bullet.root().components) {
        if (!c.type || c.type->name != kBulletComponent) continue;
        // The template was checked when it was read; absent fields keep the bullet's defaults.
        float speed = c.fields.value("speed", 10.0f);
        float lifeTime = c.fields.value("lifeTime", 2.0f);
        AutoplayBulletPath path;
        // With both fields absent this is 10 x 2 = 20 units, the whole flight with its bounces.
        path.range = speed * lifeTime;
        // Stands when the template names no layerTrigger: the bullet then touches every layer.
        path.touches = engine::LayerMask::All();
        engine::FieldContext ctx;
        ctx.resources = &resources;
        if (c.fields.contains("layerTrigger") &&
            !engine::FieldTraits<engine::LayerMask>::Read(c.fields["layerTrigger"], path.touches, ctx)) {
            error = bullet.file() + ": " + c.pointer + "/fields/layerTrigger: " + ctx.error;
            return std::nullopt;
        }
        if (c.fields.contains("layerReflect") &&
            !engine::FieldTraits<engine::LayerMask>::Read(c.fields["layerReflect"], path.mirrors, ctx)) {
            error = bullet.file() + ": " + c.pointer + "/fields/layerReflect: " + ctx.error;
            return std::nullopt;
        }
        // Written as a negated comparison so that NaN fails too; isfinite catches a product that
        // overflowed.
        if (!(path.range > 0.0f) || !std::isfinite(path.range)) {
            error = bullet.file() + ": " + c.pointer + ": the bullet flies no distance (speed x lifeTime)";
            return std::nullopt;
        }
        return path;
    }
    error = bullet.file() + ": no " + kBulletComponent + " component on the root";
    return std::nullopt;
}

AutoplayLineOfFire::AutoplayLineOfFire() { hits_.reserve(kExpectedHits); }

AutoplaySight AutoplayLineOfFire::Look(engine::PhysicsWorld& physics, const AutoplayBulletPath& path, glm::vec2 muzzle,
                                       glm::vec2 direction, bool hostagesAreTargets) {
    AutoplaySight sight;
    float length = glm::length(direction);
    // A zero or non-finite direction cannot be normalised, so the sight is returned as
    // constructed.
    if (!(length > 0.0f) || !std::isfinite(length) || !(path.range > 0.0f)) return sight;
    glm::vec2 from = muzzle, dir = direction / length;
    float left = path.range, travelled = 0.0f;
    // Leg 0 is the flight before any bounce, so kMaxBounces mirrors allow one leg more than that.
    for (int leg = 0; leg <= AutoplayBulletPath::kMaxBounces && left > 0.0f; ++leg) {
        glm::vec2 to = from + dir * left;
        // A mirror ends this leg and turns the bullet, as BulletPlayer does.
        std::optional<engine::RaycastHit2D> mirror;
        // Found before the line cast, so that the cast stops at the mirror and nothing behind it
        // is reported.
        if (path.mirrors.bits != 0) mirror = physics.Raycast(from, dir, left, path.mirrors);
        if (mirror) to = mirror->point;
        physics.LinecastAll(from, to, path.touches, hits_);
        // Relies on hits running from near to far: the first target is kept, and a wall must hide
        // only what lies beyond it.
        for (const engine::RaycastHit2D& hit : hits_) {
            engine::GameObject* g = hit.gameObject();
            if (!g) continue;
            // Returns what was found so far, so a target in front of the wall still counts.
            if (g->layer() == AutoplayBulletPath::kLayerEndsFlight) return sight; // the wall ends the flight
            if (!g->GetComponent<slowshot::TriggerEvent>()) continue; // only hit relays hear a bullet
            AutoplayOwner owner = FindAutoplayOwner(g);
            if (!owner || !owner.live || owner.kind->role == AutoplayRole::Scenery) continue;
            bool hostage = owner.kind->role == AutoplayRole::Hostage && !hostagesAreTargets;
            if (hostage) {
                // Overrides a nearer target, since the bullet may fly on through it: a target at 5
                // with a hostage at 9 gives Hostage. That is why the loop goes on after finding a
                // target.
                sight.verdict = AutoplaySight::Verdict::Hostage;
                sight.kind = owner.kind;
                sight.object = owner.object;
                sight.distance = travelled + hit.distance;
                return sight;
            }
            if (sight.verdict == AutoplaySight::Verdict::Clear) {
                sight.verdict = AutoplaySight::Verdict::Target;
                sight.kind = owner.kind;
                sight.object = owner.object;
                sight.distance = travelled + hit.distance;
            }
        }
        if (!mirror) break;
        // With a range of 20 and a mirror at 8, travelled becomes 8 and left 12; a target 3 units
        // past the mirror is then reported at about 11.
        float d = mirror->distance;
        travelled += d;
        left -= d;
        dir = glm::reflect(dir, mirror->normal);
        // Starts the next leg slightly off the surface, or its ray could hit the same mirror again
        // at distance 0.
        from = mirror->point + mirror->normal * 0.01f;
    }
    return sight;
}

} // namespace slowshot
