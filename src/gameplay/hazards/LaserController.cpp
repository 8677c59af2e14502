/*
 * Lays out a mirrored beam afresh each frame over a fixed set of shapes. Awake collects them;
 * Update starts CreateLaser at index 0, which calls itself with the next index at each mirror
 * until the ray misses, meets something else or runs out of shapes. HideLaserAfterIndex then
 * darkens what a longer beam left lit the frame before.
 */
#include "gameplay/hazards/LaserController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ShapeRenderer.h"
#include "gameplay/hazards/BeamLength.h"

namespace slowshot {

namespace {

/// A segment that carries a box collider (the part of the beam that touches) gets it
/// fitted to its length; resized only when the length changed, so a still beam costs
/// the physics world nothing.
void FitCollider(engine::ShapeRenderer* seg, float length) {
    auto* box = seg->gameObject()->GetComponent<engine::BoxCollider2D>();
    if (!box) return;
    box->SetEnabled(true);
    if (std::abs(box->size().x - length) < 1e-3f) return;
    // The floor of 0.001 keeps the box from having no width when the ray starts right at its hit.
    box->SetSize({std::max(length, 1e-3f), box->size().y});
    // Half the length puts the near end of the box at the segment's origin: a length of 8 gives an
    // offset of 4 and covers 0 to 8.
    box->SetOffset({length * 0.5f, 0.0f});
}

} // namespace

void LaserController::Awake() {
    std::vector<engine::ShapeRenderer*> all;
    gameObject()->GetComponentsInChildren<engine::ShapeRenderer>(all, true);
    spriteRenderersChild.clear();
    spriteRenderersChild.reserve(all.size());
    for (engine::ShapeRenderer* s : all) spriteRenderersChild.emplace_back(s);
}

void LaserController::Update() {
    const glm::vec3 p = transform()->position();
    const glm::vec3 r = transform()->right();
    CreateLaser(0, {p.x, p.y}, {r.x, r.y});
}

void LaserController::CreateLaser(int i, glm::vec2 p, glm::vec2 d) {
    const int n = static_cast<int>(spriteRenderersChild.size());
    // With four shapes, indices 0 to 2 can be lit and index 3 stops here. With a single shape even
    // index 0 stops, so no beam shows.
    if (i >= n - 1) {
        // Out of segments: the beam stops here, and the spare last segment stays dark.
        HideLaserAfterIndex(i - 1);
        return;
    }
    engine::ShapeRenderer* seg = spriteRenderersChild[i].Get();
    if (!seg) return;
    seg->SetEnabled(true);
    engine::Transform* t = seg->transform();
    t->SetPosition({p, 0.0f});
    const float degrees = std::atan2(d.y, d.x) * 57.29577951308232f;
    t->SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
    const auto hit = engine().physics().Raycast(p, d, maxDistance, layer);
    if (hit) {
        SetBeamLength(seg, glm::distance(p, hit->point));
        FitCollider(seg, BeamLength(seg));
        const glm::vec2 nrm = hit->normal;
        // Reflection flips the part of d along the normal and keeps the rest: d (1, -1) on normal
        // (0, 1) has a dot product of -1 and gives (1, 1).
        const glm::vec2 r = d - 2.0f * glm::dot(d, nrm) * nrm;
        engine::GameObject* g = hit->gameObject();
        if (g && g->layer() == kLayerMirror) {
            // Starting 0.01 off the surface keeps the next ray from hitting the same mirror at its
            // origin.
            CreateLaser(i + 1, hit->point + nrm * 0.01f, r);
            return;
        }
    } else {
        SetBeamLength(seg, maxDistance);
        FitCollider(seg, maxDistance);
    }
    HideLaserAfterIndex(i);
}

void LaserController::HideLaserAfterIndex(int i) {
    // An index of -1 hides every segment: the cast wraps to the largest size_t and adding 1 brings
    // it back to 0.
    for (size_t k = static_cast<size_t>(i) + 1; k < spriteRenderersChild.size(); ++k)
        if (engine::ShapeRenderer* s = spriteRenderersChild[k].Get()) {
            s->SetEnabled(false);
            if (auto* box = s->gameObject()->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
        }
}

int LaserController::LitSegments() const {
    int lit = 0;
    for (const auto& s : spriteRenderersChild) lit += s && s->enabled();
    return lit;
}

} // namespace slowshot
