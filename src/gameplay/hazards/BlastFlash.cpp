/*
 * Derives the whole picture from age_, which OnEnable zeroes and Update advances; once life has
 * passed, Draw leaves early.
 */
#include "gameplay/hazards/BlastFlash.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Tessellator.h"

namespace slowshot {

void BlastFlash::OnEnable() {
    Drawable::OnEnable();
    age_ = 0.0f;
}

void BlastFlash::Update() { age_ += Component::time().deltaTime; }

void BlastFlash::Draw(engine::DrawContext& ctx) {
    if (life <= 0.0f || age_ >= life) return;
    const float f = age_ / life;
    // Halfway through, f = 0.5 gives 0.75, so a radius of 3 is already drawn at 2.25.
    const float grow = 1.0f - (1.0f - f) * (1.0f - f); // fast out, slow at the end
    ctx.Begin(*this);
    const engine::Affine2& m = ctx.worldToScreen;
    const glm::vec3 p = transform()->position();
    engine::Fill fill;
    fill.color = engine::Lerp(discColor, discEndColor, f);
    ctx.tess.Circle(m, {p.x, p.y}, std::max(0.05f, radius * 0.6f * grow), fill);
    const float outer = std::max(0.1f, radius * grow);
    const float band = std::max(0.03f, 0.25f * (1.0f - f));
    // The inner edge is held at zero because the band starts wider than the ring: 0.1 - 0.25 would
    // be negative.
    ctx.tess.Ring(m, {p.x, p.y}, std::max(0.0f, outer - band), outer, engine::Lerp(ringColor, ringColor.WithAlpha(0.0f), f));
    ctx.End();
}

} // namespace slowshot
