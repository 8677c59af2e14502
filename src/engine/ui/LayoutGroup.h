#pragma once
// Layout groups place their active children in a row, a column or a grid. They set each
// child's anchors and position (children keep their own sizes unless the group expands them)
// and, with `fitContent`, grow their own rectangle to hold them (scroll view content).
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UiGeometry.h"

namespace engine::ui {

class RectTransform;

/// Where a block of children sits inside the group's rectangle.
enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
} // namespace engine::ui
template <> struct engine::EnumNames<engine::ui::Alignment> {
    static constexpr std::array names{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                      "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};
namespace engine::ui {
/// Horizontal (0, 0.5, 1) and vertical (1 = top, 0.5, 0) fractions of an alignment.
glm::vec2 AlignmentFraction(Alignment a);

class LayoutGroup : public Component {
public:
    /// Left, right, top, bottom.
    glm::vec4 padding{0.0f};
    float spacing = 0.0f;
    Alignment childAlignment = Alignment::UpperLeft;
    /// Grows (or shrinks) the group's own size to its content along the layout direction.
    bool fitContent = false;

    /// Before the group's own rectangle is computed: `fitContent` adjusts its size.
    virtual void FitContent(RectTransform& self) = 0;
    /// After it: places the children inside `rect` (the group's local rectangle).
    virtual void Arrange(RectTransform& self, const UiRect& rect) = 0;

    static void Reflect(TypeBuilder<LayoutGroup>& t) {
        t.Field("padding", &LayoutGroup::padding)
            .Field("spacing", &LayoutGroup::spacing)
            .Field("childAlignment", &LayoutGroup::childAlignment)
            .Field("fitContent", &LayoutGroup::fitContent);
    }

protected:
    /// The active children that have a RectTransform, in child order.
    static void Children(RectTransform& self, std::vector<RectTransform*>& out);
    std::vector<RectTransform*> children_; // scratch
};

/// A row (left to right) or a column (top to bottom).
class LinearLayout : public LayoutGroup {
public:
    /// Stretches children across the group (height of a row, width of a column).
    bool expandCrossAxis = false;
    static void Reflect(TypeBuilder<LinearLayout>& t) {
        t.Base<LayoutGroup>().Field("expandCrossAxis", &LinearLayout::expandCrossAxis);
    }
    void FitContent(RectTransform& self) override;
    void Arrange(RectTransform& self, const UiRect& rect) override;

protected:
    explicit LinearLayout(bool horizontal) : horizontal_(horizontal) {}

private:
    float ContentLength(RectTransform& self);
    bool horizontal_;
};

class HorizontalLayout : public LinearLayout {
public:
    HorizontalLayout() : LinearLayout(true) {}
    static void Reflect(TypeBuilder<HorizontalLayout>& t) { t.Base<LinearLayout>(); }
};

class VerticalLayout : public LinearLayout {
public:
    VerticalLayout() : LinearLayout(false) {}
    static void Reflect(TypeBuilder<VerticalLayout>& t) { t.Base<LinearLayout>(); }
};

/// Cells of one size, filled row by row from the top left.
class GridLayout : public LayoutGroup {
public:
    glm::vec2 cellSize{200.0f};
    /// Space between cells (x between columns, y between rows); `spacing` is unused.
    glm::vec2 cellSpacing{0.0f};
    /// Columns per row; 0 fits as many as the width allows.
    int columns = 0;

    static void Reflect(TypeBuilder<GridLayout>& t) {
        t.Base<LayoutGroup>().Field("cellSize", &GridLayout::cellSize).Field("cellSpacing", &GridLayout::cellSpacing).Field("columns", &GridLayout::columns);
    }
    void FitContent(RectTransform& self) override;
    void Arrange(RectTransform& self, const UiRect& rect) override;
    /// Columns used for a group `width` wide.
    int ColumnsFor(float width) const;
};

} // namespace engine::ui
