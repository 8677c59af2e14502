#pragma once
// The rectangle of a UI element inside its parent's rectangle.
//
// Canvas units are reference pixels, y up. Anchors are fractions of the parent's rectangle;
// when both anchors meet the element keeps its own size (`sizeDelta`), when they differ it
// stretches with the parent and `sizeDelta` is what it adds to the anchored span. The pivot
// (0-1 of the element's own size) is the point that sits at `anchoredPosition` from the anchor
// point, and the point about which it scales and rotates.
//
//   { "type": "RectTransform", "fields": { "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
//                                          "anchoredPosition": [48, -48], "sizeDelta": [160, 160] } }
//
// The canvas lays the tree out once per frame before drawing and writes each element's
// Transform.localPosition; scale and rotation stay the Transform's own (tweens act on them).
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UiGeometry.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    static void Reflect(TypeBuilder<RectTransform>& t) {
        t.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("anchoredPosition", &RectTransform::anchoredPosition)
            .Field("sizeDelta", &RectTransform::sizeDelta);
    }

    /// Fills the parent, inset by `min` from its lower-left and `max` from its upper-right corner.
    void Stretch(glm::vec2 insetMin = glm::vec2(0.0f), glm::vec2 insetMax = glm::vec2(0.0f));
    /// Both anchors at `anchor` (0-1 of the parent), the pivot there too, at `position` with `size`.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    /// Lower-left and upper-right corners relative to their anchors.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsets(glm::vec2 min, glm::vec2 max);

    /// The element's size and rectangle for a parent rectangle `parent` (in the parent's local
    /// space, pivot at the origin): what the layout does, without writing anything.
    glm::vec2 SizeIn(const UiRect& parent) const;
    /// The pivot's position in the parent's local space.
    glm::vec2 PivotIn(const UiRect& parent) const;

    // --- As of the last layout (the frame's Render phase) -----------------------
    /// Local rectangle, pivot at the origin.
    const UiRect& rect() const { return rect_; }
    glm::vec2 size() const { return rect_.size(); }
    /// Canvas units of this element -> screen pixels.
    const Affine2& localToScreen() const { return toScreen_; }
    /// The rectangle's bounding box on screen.
    UiRect screenRect() const { return rect_.Transformed(toScreen_); }
    /// A screen point in this element's local space.
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    /// Whether a screen point is inside the rectangle and inside every mask above it.
    bool ContainsScreenPoint(glm::vec2 screen) const;
    /// Opacity after canvas groups, animators and disabled buttons above it (and its own).
    float effectiveAlpha() const { return alpha_; }
    /// False when a canvas group above turned interaction off.
    bool groupInteractable() const { return interactable_; }
    /// False when a canvas group above lets presses through.
    bool blocksRaycasts() const { return raycastable_; }
    /// The canvas that laid it out last, or nullptr before the first layout.
    Canvas* canvas() const;
    /// Frame number of the last layout that reached this element.
    uint64_t layoutFrame() const { return layoutFrame_; }

private:
    friend class Canvas;
    UiRect rect_;
    Affine2 toScreen_;
    UiRect clip_;            // screen rectangle of the masks above (when clipped_)
    bool clipped_ = false;
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool raycastable_ = true;
    Ref<Canvas> canvas_;
    uint64_t layoutFrame_ = 0;
    // The components of this object the layout looks at, sorted out once per change of the
    // object's component list (which only grows) rather than by casts every frame.
    struct LayoutRoles {
        size_t seen = SIZE_MAX; // components().size() when sorted out
        std::vector<std::pair<Component*, int>> roles; // Canvas::Role of each, in list order
        std::vector<Component*> graphics;
        // The children as last laid out: each one's element (if any) and whether it is a
        // canvas of its own; checked against the live list each frame, rebuilt when it differs.
        struct Child {
            Transform* transform = nullptr;
            size_t components = 0;
            Ref<RectTransform> rect;
            bool canvas = false;
        };
        std::vector<Child> children;
    };
    LayoutRoles roles_;
};

} // namespace engine::ui
