/*
 * Computes sizes and positions for rows, columns and grids. FitContent derives the group's own
 * size from its children, and Arrange then spreads them inside the finished rectangle. Both gather
 * the active children anew into the shared children_ list, so neither relies on what the other
 * left there. Positions are worked out from the top left with y down, and PlaceChild turns them
 * into anchored positions.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

glm::vec2 AlignmentFraction(Alignment a) {
    int i = int(a);
    // Relies on the enum's order, three per row from the top: MiddleRight is 5, giving 5 % 3 = 2
    // and 5 / 3 = 1, hence (1, 0.5).
    return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

void LayoutGroup::Children(RectTransform& self, std::vector<RectTransform*>& out) {
    out.clear();
    for (Transform* t : self.transform()->children()) {
        GameObject* g = t->gameObject();
        // Skipped children take no slot, so the rest close up without a gap.
        if (!g->activeSelf() || g->IsBeingDestroyed()) continue;
        if (auto* rt = g->GetComponent<RectTransform>()) out.push_back(rt);
    }
}

namespace {
// Puts a child's top-left corner at `topLeft` (from the group's top-left corner, y down).
void PlaceChild(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
    // With both anchors on one point, sizeDelta is the child's full size. A 100 x 50 child with a
    // centred pivot and topLeft (10, 20) gets the position (60, -45).
    child.anchorMin = child.anchorMax = {0.0f, 1.0f};
    child.sizeDelta = size;
    child.anchoredPosition = {topLeft.x + size.x * child.pivot.x, -topLeft.y - size.y * (1.0f - child.pivot.y)};
}
} // namespace

// --- Row and column ------------------------------------------------------------

float LinearLayout::ContentLength(RectTransform& self) {
    Children(self, children_);
    float length = 0.0f;
    for (size_t i = 0; i < children_.size(); ++i)
        length += (horizontal_ ? children_[i]->sizeDelta.x : children_[i]->sizeDelta.y) + (i ? spacing : 0.0f);
    // Two children of 100 and 150 with spacing 10 and padding 5 on both ends give 270.
    return length + (horizontal_ ? padding.x + padding.y : padding.z + padding.w);
}

void LinearLayout::FitContent(RectTransform& self) {
    // A fitted group is anchored at a point along its direction, so its size is its sizeDelta.
    float length = ContentLength(self);
    if (horizontal_) self.sizeDelta.x = length;
    else self.sizeDelta.y = length;
}

void LinearLayout::Arrange(RectTransform& self, const UiRect& rect) {
    float content = ContentLength(self); // also fills children_
    glm::vec2 frac = AlignmentFraction(childAlignment);
    glm::vec2 size = rect.size();
    float crossInner = horizontal_ ? size.y - padding.z - padding.w : size.x - padding.x - padding.y;
    // Content longer than the group leaves no free space, so it starts at the leading padding and
    // runs over the far end whatever the alignment.
    float free = std::max(0.0f, (horizontal_ ? size.x : size.y) - content);
    // The vertical fraction is 1 at the top while this offset grows downwards, hence the
    // inversion.
    float along = horizontal_ ? padding.x + free * frac.x : padding.z + free * (1.0f - frac.y);
    for (RectTransform* c : children_) {
        glm::vec2 s = c->sizeDelta;
        // PlaceChild writes this into the child's sizeDelta, so the stretched size replaces the
        // child's own.
        if (expandCrossAxis) (horizontal_ ? s.y : s.x) = crossInner;
        glm::vec2 topLeft;
        if (horizontal_) {
            topLeft = {along, padding.z + (crossInner - s.y) * (1.0f - frac.y)};
            along += s.x + spacing;
        } else {
            topLeft = {padding.x + (crossInner - s.x) * frac.x, along};
            along += s.y + spacing;
        }
        PlaceChild(*c, topLeft, s);
    }
}

// --- Grid ------------------------------------------------------------------------

int GridLayout::ColumnsFor(float width) const {
    if (columns > 0) return columns;
    float inner = width - padding.x - padding.y;
    // n columns need only n - 1 gaps, so one gap is added to the width first: 630 with cells of
    // 200 and gaps of 15 gives 645 / 215 = 3. The small term stops rounding from losing an exact
    // fit, and the minimum of 1 keeps the row divisions valid.
    return std::max(1, int(std::floor((inner + cellSpacing.x) / (cellSize.x + cellSpacing.x) + 1e-4f)));
}

void GridLayout::FitContent(RectTransform& self) {
    Children(self, children_);
    // Runs before this layout's rectangle is computed, so sizeDelta stands in while the rectangle
    // has no width.
    float width = self.rect().size().x > 0 ? self.rect().size().x : self.sizeDelta.x;
    int cols = ColumnsFor(width);
    // Division rounded up: 7 children in 3 columns take 3 rows, and none take 0.
    int rows = int((children_.size() + size_t(cols) - 1) / size_t(cols));
    float h = padding.z + padding.w + float(rows) * cellSize.y + float(std::max(rows - 1, 0)) * cellSpacing.y;
    self.sizeDelta.y = h;
}

void GridLayout::Arrange(RectTransform& self, const UiRect& rect) {
    Children(self, children_);
    glm::vec2 size = rect.size();
    int cols = ColumnsFor(size.x);
    int rows = int((children_.size() + size_t(cols) - 1) / size_t(cols));
    // With fewer children than columns, only the occupied ones count, so a short single row is
    // still centred or right-aligned as a block.
    int usedCols = std::min<int>(cols, int(children_.size()));
    glm::vec2 block{float(usedCols) * cellSize.x + float(std::max(usedCols - 1, 0)) * cellSpacing.x,
                    float(rows) * cellSize.y + float(std::max(rows - 1, 0)) * cellSpacing.y};
    glm::vec2 frac = AlignmentFraction(childAlignment);
    glm::vec2 free = glm::max(glm::vec2(0.0f), size - glm::vec2(padding.x + padding.y, padding.z + padding.w) - block);
    glm::vec2 origin{padding.x + free.x * frac.x, padding.z + free.y * (1.0f - frac.y)};
    for (size_t i = 0; i < children_.size(); ++i) {
        int col = int(i) % cols, row = int(i) / cols;
        // With 3 columns, child 4 lands in column 1 of row 1. Every child is resized to the cell.
        PlaceChild(*children_[i], origin + glm::vec2(col, row) * (cellSize + cellSpacing), cellSize);
    }
}

} // namespace engine::ui
