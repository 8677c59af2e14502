/*
 * Turns anchors, pivot and offsets into sizes and positions, and screen points into hit tests.
 * SizeIn and PivotIn work from the parent rectangle the caller passes, while the two point tests
 * rely on the rectangle, matrix and clip kept from the last layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

namespace engine::ui {

Canvas* RectTransform::canvas() const { return canvas_.Get(); }

void RectTransform::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    SetOffsets(insetMin, -insetMax);
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::SetOffsets(glm::vec2 min, glm::vec2 max) {
    sizeDelta = max - min;
    // Uses the current pivot, so set that first. Stretch with insets 10 and 20 passes 10 and -20:
    // sizeDelta becomes -30, and a parent 200 wide gives 170.
    anchoredPosition = min + sizeDelta * pivot;
}

glm::vec2 RectTransform::SizeIn(const UiRect& parent) const {
    glm::vec2 span = parent.size() * (anchorMax - anchorMin);
    return span + sizeDelta;
}

glm::vec2 RectTransform::PivotIn(const UiRect& parent) const {
    glm::vec2 lo = parent.min + parent.size() * anchorMin;
    glm::vec2 hi = parent.min + parent.size() * anchorMax;
    return lo + (hi - lo) * pivot + anchoredPosition;
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    // Invert the 2x2 part of the affine map.
    const Affine2& m = toScreen_;
    float det = m.x.x * m.y.y - m.y.x * m.x.y;
    // A map flattened by zero scale has no inverse; this far-off point misses any ordinary
    // rectangle.
    if (std::abs(det) < 1e-12f) return glm::vec2(1e30f);
    glm::vec2 d = screen - m.origin;
    return {(d.x * m.y.y - d.y * m.y.x) / det, (m.x.x * d.y - m.x.y * d.x) / det};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    if (clipped_ && !clip_.Contains(screen)) return false;
    return rect_.Contains(ScreenToLocal(screen));
}

} // namespace engine::ui
