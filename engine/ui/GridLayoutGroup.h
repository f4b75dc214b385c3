#pragma once
// Children in a grid of equal cells, in sibling order, filling rows from the upper left. The
// number of columns is fixed, or of rows, or (flexible) as many columns as fit the width.
#include "engine/runtime/EnumDescription.h"
#include "engine/ui/LayoutGroup.h"

namespace tessera::engine {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
TESSERA_DESCRIBE_ENUM(GridConstraint, Flexible, FixedColumnCount, FixedRowCount)

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size);
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing);
    GridConstraint Constraint() const { return _constraint; }
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraint(GridConstraint constraint, int count = 1);

    // Columns and rows for this many children at the group's current width and height.
    Vector2Int GridSize(int childCount) const;

    void SetLayout() override;
    std::optional<float> PreferredLayoutSize(RectAxis axis) override;

    static void DeclareFields(FieldList<GridLayoutGroup>& fields);

private:
    Vector2 _cellSize{100.0f};
    Vector2 _spacing{0.0f};
    GridConstraint _constraint = GridConstraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace tessera::engine
