#pragma once

#include "engine/ui/LayoutGroup.h"

namespace eng {

// Children in a grid of equal cells, filled from a corner along rows or columns, with as many
// columns as fit (or a fixed number of columns or rows). Content: "_cellSize", "_spacing"
// (Vector2), "_startCorner", "_startAxis", "_constraint", "_constraintCount", plus the
// LayoutGroup fields.
class GridLayoutGroup : public LayoutGroup {
    ENG_TYPE(GridLayoutGroup)
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 s) { cellSize_ = s; }
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 s) { spacing_ = s; }
    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner c) { startCorner_ = c; }
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis a) { startAxis_ = a; }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c) { constraint_ = c; }
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCells(0); }
    void SetLayoutVertical() override { SetCells(1); }

    void Fields(FieldVisitor& v) override;

private:
    void SetCells(int axis);
    // How many cells fit along an axis of this size.
    int Fit(float size, int axis) const;

    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace eng

ENG_ENUM_NAMES(eng::GridLayoutGroup::Corner, "UpperLeft", "UpperRight", "LowerLeft", "LowerRight");
ENG_ENUM_NAMES(eng::GridLayoutGroup::Axis, "Horizontal", "Vertical");
ENG_ENUM_NAMES(eng::GridLayoutGroup::Constraint, "Flexible", "FixedColumnCount", "FixedRowCount");
