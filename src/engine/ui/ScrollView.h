#pragma once
// A viewport over a larger content rectangle that the player drags. On release the content
// keeps its speed and slows down (`decelerationRate`: the share of speed left after one
// second), and content dragged past its edges springs back (Elastic) or stops there (Clamped).
// The content must be a child of the viewport; children outside the viewport are cut off
// when the viewport has a RectMask.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };
} // namespace engine::ui
template <> struct engine::EnumNames<engine::ui::MovementType> { static constexpr std::array names{"Unrestricted", "Elastic", "Clamped"}; };
namespace engine::ui {

class ScrollView : public Component {
public:
    Ref<RectTransform> content;
    /// Default: this object's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the elastic spring takes to bring overscrolled content back.
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    static void Reflect(TypeBuilder<ScrollView>& t) {
        t.Field("content", &ScrollView::content)
            .Field("viewport", &ScrollView::viewport)
            .Field("horizontal", &ScrollView::horizontal)
            .Field("vertical", &ScrollView::vertical)
            .Field("movementType", &ScrollView::movementType)
            .Field("elasticity", &ScrollView::elasticity)
            .Field("inertia", &ScrollView::inertia)
            .Field("decelerationRate", &ScrollView::decelerationRate);
    }

    /// Canvas units per second.
    glm::vec2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    /// How far the content must move to sit inside the viewport (0 when it does).
    glm::vec2 OverscrollOffset() const;

    void LateUpdate() override;
    void OnDisable() override;

    // Driven by the UI system, with pointer positions in screen pixels.
    void BeginDrag(glm::vec2 pointer);
    void Drag(glm::vec2 pointer);
    void EndDrag();
    /// Moves the content by `seconds` of real time: the frame calls this with its real delta.
    void Step(float seconds);

private:
    RectTransform* View() const;
    glm::vec2 OffsetFor(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 p);

    glm::vec2 velocity_{0.0f};
    glm::vec2 springVelocity_{0.0f};
    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f}, contentStart_{0.0f}, previous_{0.0f};
};

} // namespace engine::ui
