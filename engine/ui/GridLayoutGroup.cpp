/*
 * Works out a grid of columns and rows for the group's children and gives every child the same
 * cell size. GridSize turns the constraint, the child count and the current width into a grid,
 * which PreferredLayoutSize uses to report a size and SetLayout to place the children. The setters
 * only store a value and mark the layout dirty.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Errors.h"
#include "engine/scene/FieldList.h"

namespace tessera::engine {

void GridLayoutGroup::DeclareFields(FieldList<GridLayoutGroup>& fields) {
    fields.Include<LayoutGroup>()
        .Add("CellSize", &GridLayoutGroup::_cellSize)
        .Add("Spacing", &GridLayoutGroup::_spacing)
        .Add("Constraint", &GridLayoutGroup::_constraint)
        .Add("ConstraintCount", &GridLayoutGroup::_constraintCount);
}

void GridLayoutGroup::SetCellSize(Vector2 size) {
    _cellSize = size;
    SetDirty();
}

void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    _spacing = spacing;
    SetDirty();
}

void GridLayoutGroup::SetConstraint(GridConstraint constraint, int count) {
    // Both fixed modes divide by the count in GridSize(), so zero must not get in. Flexible never
    // reads it, and there any value passes.
    if (constraint != GridConstraint::Flexible && count < 1) {
        throw ArgumentOutOfRangeError("count", std::to_string(count));
    }
    _constraint = constraint;
    _constraintCount = count;
    SetDirty();
}

Vector2Int GridLayoutGroup::GridSize(int childCount) const {
    // No children count as one, which keeps the clamp's upper bound below from falling under its
    // lower bound.
    const int count = std::max(childCount, 1);
    // Rounds up: 7 children in 3 columns give (7 + 3 - 1) / 3 = 3 rows.
    auto divideUp = [](int a, int b) { return (a + b - 1) / b; };
    switch (_constraint) {
        case GridConstraint::FixedColumnCount:
            return {_constraintCount, divideUp(count, _constraintCount)};
        case GridConstraint::FixedRowCount:
            return {divideUp(count, _constraintCount), _constraintCount};
        case GridConstraint::Flexible:
            break;
    }
    const float width = Rect().Width() - _padding.Horizontal();
    // n cells have only n - 1 gaps, so one extra gap is added to the width before dividing: 320
    // wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps a rounding error
    // from dropping a column that fits exactly.
    const int fit = static_cast<int>(std::floor((width + _spacing.x + 0.001f) / (_cellSize.x + _spacing.x)));
    const int columns = std::clamp(fit, 1, count);
    return {columns, divideUp(count, columns)};
}

std::optional<float> GridLayoutGroup::PreferredLayoutSize(RectAxis axis) {
    const int count = static_cast<int>(LayoutChildren().size());
    Vector2Int grid;
    if (axis == RectAxis::Horizontal && _constraint == GridConstraint::Flexible) {
        // As wide as a square-ish grid would be; the height then follows the width it gets.
        const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
        // Five children give ceil(2.236) = 3 columns. The row count stays 0 because it is not read
        // on this axis.
        grid = {columns, 0};
    } else {
        grid = GridSize(count);
    }
    if (axis == RectAxis::Horizontal) {
        return _padding.Horizontal() + _cellSize.x * static_cast<float>(grid.x) +
               _spacing.x * static_cast<float>(std::max(grid.x - 1, 0));
    }
    // GridSize() reports at least one row even for no children, so an empty group is set to none
    // here and asks only for its padding.
    const int rows = count == 0 ? 0 : grid.y;
    return _padding.Vertical() + _cellSize.y * static_cast<float>(rows) +
           _spacing.y * static_cast<float>(std::max(rows - 1, 0));
}

void GridLayoutGroup::SetLayout() {
    const auto& children = LayoutChildren();
    if (children.empty()) {
        return;
    }
    const int count = static_cast<int>(children.size());
    const Vector2Int grid = GridSize(count);
    // Alignment must measure only the cells in use: four children under three fixed rows get a
    // grid of 2 by 3 but fill two rows, so the content is 2 by 2.
    const int columns = std::min(grid.x, count);
    const int rows = std::min(grid.y, (count + columns - 1) / columns);
    const Vector2 content{
        _cellSize.x * static_cast<float>(columns) + _spacing.x * static_cast<float>(columns - 1),
        _cellSize.y * static_cast<float>(rows) + _spacing.y * static_cast<float>(rows - 1)};
    const Vector2 start{_padding.Left + AlignmentOffset(RectAxis::Horizontal, content.x),
                        _padding.Top + AlignmentOffset(RectAxis::Vertical, content.y)};
    for (int i = 0; i < count; ++i) {
        const int column = i % grid.x;
        const int row = i / grid.x;
        const Vector2 position =
            start + Vector2(static_cast<float>(column), static_cast<float>(row)) * (_cellSize + _spacing);
        SetChild(*children[static_cast<std::size_t>(i)], position, _cellSize);
    }
}

}  // namespace tessera::engine
