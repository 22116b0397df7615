/*
 * Sizes and places children in a grid of equal cells. The calculate methods turn the child count
 * and the constraint into columns and rows and report the size these need; SetCells then works the
 * grid out again from the actual rectangle and positions the children on one axis per call. Width
 * has to be settled before the vertical calculation, because a flexible grid derives its rows from
 * the columns that fit.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Rounds up, so a partly filled line counts: 7 children at 3 per line give (7 + 3 - 1) / 3 = 3
// lines.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
}  // namespace

void GridLayoutGroup::SetConstraintCount(int n) {
    // The count is used as a divisor and a modulus in SetCells, so it must stay at least 1.
    if (n < 1) {
        Log::Warning("GridLayoutGroup '{}': constraint count {} is below 1; using 1",
                     gameObject() ? gameObject()->name() : "?", n);
        n = 1;
    }
    constraintCount_ = n;
}

int GridLayoutGroup::Fit(float size, int axis) const {
    const float cell = cellSize_[axis] + spacing_[axis];
    // n cells have only n - 1 gaps, so one spacing is added before dividing. With width 320, cells
    // of 100, spacing 10 and no padding, 330 / 110 gives 3. The 0.001 keeps an exact fit from
    // being rounded down to 2.
    const float inner = size - (axis == 0 ? padding_.horizontal() : padding_.vertical()) + spacing_[axis] + 0.001f;
    if (cell <= 0) return 1;
    return std::max(1, static_cast<int>(std::floor(inner / cell)));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(rectChildren().size());
    int minColumns = 1, preferredColumns = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, constraintCount_);
    } else {
        // A flexible grid can shrink to one column but prefers a roughly square shape: 10 children
        // ask for 4 columns.
        preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    }
    auto width = [&](int columns) {
        return padding_.horizontal() + (cellSize_.x + spacing_.x) * static_cast<float>(columns) - spacing_.x;
    };
    SetTotals(0, width(minColumns), width(preferredColumns), -1);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(rectChildren().size());
    int rows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        rows = CeilDiv(n, constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
    } else {
        const RectTransform* rt = rectTransform();
        rows = CeilDiv(n, Fit(rt ? rt->rect().width : 0.0f, 0));
    }
    rows = std::max(rows, 1);
    // Minimum and preferred are equal, as the rows are already decided by now. The last row has no
    // gap after it, hence the subtracted spacing.
    const float height = padding_.vertical() + (cellSize_.y + spacing_.y) * static_cast<float>(rows) - spacing_.y;
    SetTotals(1, height, height, -1);
}

void GridLayoutGroup::SetCells(int axis) {
    const RectTransform* self = rectTransform();
    if (!self) return;
    const auto& children = rectChildren();
    const int n = static_cast<int>(children.size());
    // Beyond saving work, this keeps the upper bounds of the clamps below at 1 or more, as
    // std::clamp requires.
    if (n == 0) return;
    const Rect r = self->rect();

    int columns = 1, rows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        columns = constraintCount_;
        rows = CeilDiv(n, columns);
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
        columns = CeilDiv(n, rows);
    } else {
        columns = Fit(r.width, 0);
        rows = Fit(r.height, 1);
    }
    const bool horizontalFirst = startAxis_ == Axis::Horizontal;
    const int perLine = horizontalFirst ? columns : rows;
    // Count only the cells the children occupy, so alignment centres the filled block and not the
    // whole capacity: 2 children where 5 columns fit use 2 columns.
    int usedColumns = 0, usedRows = 0;
    if (horizontalFirst) {
        usedColumns = std::clamp(columns, 1, n);
        usedRows = std::clamp(rows, 1, CeilDiv(n, perLine));
    } else {
        usedRows = std::clamp(rows, 1, n);
        usedColumns = std::clamp(columns, 1, CeilDiv(n, perLine));
    }
    const Vector2 required{
        static_cast<float>(usedColumns) * cellSize_.x + static_cast<float>(usedColumns - 1) * spacing_.x,
        static_cast<float>(usedRows) * cellSize_.y + static_cast<float>(usedRows - 1) * spacing_.y};
    const float start = StartOffset(axis, required[axis]);
    const bool flipX = startCorner_ == Corner::UpperRight || startCorner_ == Corner::LowerRight;
    const bool flipY = startCorner_ == Corner::LowerLeft || startCorner_ == Corner::LowerRight;

    for (int i = 0; i < n; ++i) {
        // With 3 per line along rows, child 5 lands in column 2, row 1. A right-hand start corner
        // mirrors the column within the used ones, giving 3 - 1 - 2 = 0.
        int cx = horizontalFirst ? i % perLine : i / perLine;
        int cy = horizontalFirst ? i / perLine : i % perLine;
        if (flipX) cx = usedColumns - 1 - cx;
        if (flipY) cy = usedRows - 1 - cy;
        const int cell = axis == 0 ? cx : cy;
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], axis,
                          start + (cellSize_[axis] + spacing_[axis]) * static_cast<float>(cell), cellSize_[axis]);
    }
}

void GridLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v("_cellSize", cellSize_);
    v("_spacing", spacing_);
    v("_startCorner", startCorner_);
    v("_startAxis", startAxis_);
    v("_constraint", constraint_);
    // Visited through a local copy so that a loaded value passes the setter's lower limit.
    int count = constraintCount_;
    v("_constraintCount", count);
    if (count != constraintCount_) SetConstraintCount(count);
}

}  // namespace eng
