/*
 * Draws a star-shaped flash that plays once per enabling. OnEnable zeroes the age, Update advances
 * it, and Draw picks the frame from it, drawing nothing once the last frame is over.
 */
#include "gameplay/enemies/MuzzleFlash.h"

#include <cmath>
#include <span>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace slowshot {

void MuzzleFlash::OnEnable() {
    Drawable::OnEnable();
    age_ = 0.0f;
}

void MuzzleFlash::Update() { age_ += Component::time().deltaTime; }

int MuzzleFlash::frame() const {
    // Avoids dividing by zero; -1 tells Draw to skip.
    if (frameTime <= 0.0f) return -1;
    int f = int(age_ / frameTime);
    return f < kFrames ? f : -1;
}

void MuzzleFlash::Draw(engine::DrawContext& ctx) {
    const int f = frame();
    if (f < 0) return;
    // Frame by frame: the star shrinks and turns, its long forward spike shortens.
    static constexpr float kScale[kFrames] = {1.0f, 0.72f, 0.42f};
    static constexpr float kTurn[kFrames] = {0.0f, 0.35f, 0.15f};
    const float r = radius * kScale[f];
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, alternately long and short, make five spikes.
        const float a = float(i) * 0.6283185f + kTurn[f];
        float len = i % 2 == 0 ? r : r * 0.38f;
        if (i == 0) len *= 1.6f; // forward, along the barrel
        // The shift moves the star forward: in frame 0 the long spike's tip lies at 1.6r + 0.6r =
        // 2.2r.
        points_[i] = {std::cos(a) * len + r * 0.6f, std::sin(a) * len};
    }
    ctx.Begin(*this);
    const engine::Affine2 m = ctx.ObjectToScreen(*transform());
    engine::Fill fill;
    fill.color = color;
    ctx.tess.Polygon(m, std::span<const glm::vec2>(points_, 10), fill);
    engine::Fill core;
    core.color = coreColor;
    ctx.tess.Circle(m, {r * 0.6f, 0.0f}, r * 0.3f, core);
    ctx.End();
}

} // namespace slowshot
