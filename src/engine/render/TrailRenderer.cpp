/*
 * Keeps a list of timed position samples, oldest first, and turns it into a polyline whose width
 * and colour follow each sample's age. LateUpdate expires and adds samples; Draw only reads them,
 * refilling three arrays that share one index.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void TrailRenderer::Awake() {
    points_.reserve(kMaxPoints);
    // One more than the samples, since Draw can put the live position in front of them.
    positions_.reserve(kMaxPoints + 1);
    widths_.reserve(kMaxPoints + 1);
    colors_.reserve(kMaxPoints + 1);
}

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::LateUpdate() {
    double now = Component::time().time;
    // Drop points older than the trail's life (oldest first).
    size_t expired = 0;
    while (expired < points_.size() && now - points_[expired].born > double(this->time)) ++expired;
    if (expired) points_.erase(points_.begin(), points_.begin() + long(expired));
    // Tested after expiry, so a trail that stops emitting still drains away.
    if (!emitting) return;
    glm::vec2 p(transform()->position());
    if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance) {
        if (points_.size() == kMaxPoints) points_.erase(points_.begin());
        points_.push_back({p, now});
    }
}

void TrailRenderer::Draw(DrawContext& ctx) {
    if (points_.empty()) return;
    double now = Component::time().time;
    positions_.clear();
    widths_.clear();
    colors_.clear();
    auto add = [&](glm::vec2 p, double born) {
        // With time 0.2, a sample 0.05 s old has age 0.25, so width 0.08 to 0 gives 0.06. A zero
        // time would divide by zero, hence the fixed 1.
        float age = this->time > 0 ? float(std::clamp((now - born) / double(this->time), 0.0, 1.0)) : 1.0f;
        positions_.push_back(p);
        widths_.push_back(startWidth + (endWidth - startWidth) * age);
        colors_.push_back(Lerp(startColor, endColor, age));
    };
    // Head first: the object's current position, then older points.
    if (emitting) add(glm::vec2(transform()->position()), now);
    for (size_t i = points_.size(); i-- > 0;)
        if (positions_.empty() || glm::distance(positions_.back(), points_[i].position) > 1e-5f)
            add(points_[i].position, points_[i].born);
    if (positions_.size() < 2) return;
    ctx.Begin(*this);
    ctx.tess.Polyline(ctx.worldToScreen, positions_, startWidth, startColor, widths_, colors_);
    ctx.End();
}

} // namespace engine
