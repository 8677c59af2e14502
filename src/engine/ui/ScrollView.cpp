/*
 * Moves a content rectangle under a viewport by writing its anchoredPosition. During a drag, Drag
 * places the content from the pointer and Step only measures its speed; after release, Step moves
 * it by spring or inertia. Both ask OffsetFor how far a proposed position lies outside the view.
 * Step must run after the frame's drags, since it compares the position with the one it stored
 * last time.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {
// How far content follows a drag past its edge: less and less the further it goes.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0.0f;
    // Approaches viewSize but never reaches it: 100 past the edge of a 400 view gives 1 -
    // 1/1.1375, about 0.121, times 400, so about 48.
    return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}
// A critically damped spring towards `target`, taking about `smoothTime` seconds.
float SpringTo(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x), which keeps the spring stable on long frames where a plain Euler step
    // could overshoot.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    return target + (change + temp) * decay;
}
} // namespace

RectTransform* ScrollView::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

// Returns the correction that brings the content back to the view's edges if it were first moved
// by `delta`. Nothing is written, so callers can test a position before taking it.
glm::vec2 ScrollView::OffsetFor(glm::vec2 delta) const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return glm::vec2(0.0f);
    UiRect view = v->rect();
    glm::vec2 size = c->SizeIn(view);
    glm::vec2 lo = c->PivotIn(view) + delta - size * c->pivot;
    glm::vec2 hi = lo + size;
    glm::vec2 offset(0.0f);
    bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        float gap = view.size()[a] - size[a];
        if (gap > 0) { // smaller than the view: it sits where its pivot puts it
            // Widens the box to the view's size, split by the pivot. Content 40 tall in a view of
            // 100 with pivot 1 gets all 60 below it, so it rests at the top.
            lo[a] -= gap * c->pivot[a];
            hi[a] += gap * (1.0f - c->pivot[a]);
        }
        float minOffset = view.min[a] - lo[a], maxOffset = view.max[a] - hi[a];
        // Content from 20 to 320 in a view from 0 to 100 leaves a gap below, so the offset is -20.
        if (minOffset < -0.001f) offset[a] = minOffset;
        else if (maxOffset > 0.001f) offset[a] = maxOffset;
    }
    return offset;
}

glm::vec2 ScrollView::OverscrollOffset() const { return OffsetFor(glm::vec2(0.0f)); }

void ScrollView::SetContentPosition(glm::vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    // An axis that does not scroll keeps its present value, whatever the caller computed.
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    c->anchoredPosition = p;
}

void ScrollView::BeginDrag(glm::vec2 pointer) {
    RectTransform* c = content.Get();
    if (!c) return;
    dragging_ = true;
    velocity_ = glm::vec2(0.0f);
    pointerStart_ = pointer;
    contentStart_ = c->anchoredPosition;
}

void ScrollView::Drag(glm::vec2 pointer) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!dragging_ || !c || !v) return;
    Canvas* canvas = v->canvas();
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    glm::vec2 d = (pointer - pointerStart_) / scale;
    d.y = -d.y; // screen y down, canvas y up
    // Measured from the start of the drag, not the last position, so the rubber resistance does
    // not build up from one call to the next.
    glm::vec2 target = contentStart_ + d;
    glm::vec2 offset = OffsetFor(target - c->anchoredPosition);
    for (int a = 0; a < 2; ++a) {
        if (offset[a] == 0.0f) continue;
        // Elastic first takes back the whole overshoot, then returns the damped part: 100 too far
        // in a 400 view ends about 48 past the edge.
        if (movementType == MovementType::Elastic)
            target[a] += offset[a] - RubberDelta(offset[a], v->rect().size()[a]);
        else if (movementType == MovementType::Clamped)
            target[a] += offset[a];
    }
    SetContentPosition(target);
}

void ScrollView::EndDrag() {
    dragging_ = false;
    // The spring starts at the release speed, so a flick past the edge carries on before it turns
    // back.
    springVelocity_ = velocity_;
}

void ScrollView::LateUpdate() { Step(time().unscaledDeltaTime); }

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = springVelocity_ = glm::vec2(0.0f);
}

void ScrollView::Step(float dt) {
    RectTransform* c = content.Get();
    if (!c || dt <= 0.0f) return;
    glm::vec2 pos = c->anchoredPosition;
    if (!dragging_) {
        glm::vec2 offset = OffsetFor(glm::vec2(0.0f));
        bool axes[2] = {horizontal, vertical};
        for (int a = 0; a < 2; ++a) {
            if (!axes[a]) {
                velocity_[a] = 0.0f;
                continue;
            }
            if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
                float target = pos[a] + offset[a];
                pos[a] = SpringTo(pos[a], target, springVelocity_[a], elasticity, dt);
                if (std::abs(pos[a] - target) < 0.05f) {
                    pos[a] = target;
                    springVelocity_[a] = 0.0f;
                }
                velocity_[a] = 0.0f;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: 0.135
                // remains after one second, however it is divided.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
                pos[a] += velocity_[a] * dt;
                // Kept in step so that content coasting over an edge enters the spring at its
                // current speed.
                springVelocity_[a] = velocity_[a];
            } else {
                velocity_[a] = 0.0f;
            }
        }
        // Tests the new position, not the current one, so inertia cannot leave clamped content
        // outside the view.
        if (movementType == MovementType::Clamped) pos += OffsetFor(pos - c->anchoredPosition);
        SetContentPosition(pos);
    } else if (inertia) {
        glm::vec2 measured = (pos - previous_) / dt;
        // Blends in a share of each measurement, about a sixth at 60 frames per second, so one
        // jerky frame does not decide the release speed.
        velocity_ += (measured - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    previous_ = c->anchoredPosition;
}

} // namespace engine::ui
