#pragma once
// Sizes its own object to what it needs along the chosen axes (its layout group's preferred
// size): a scroll view's content grows with the children it holds. Runs in the layout pass
// before the group on the same object lays the children out.
#include "engine/runtime/EnumDescription.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/ui/RectTransform.h"

namespace tessera::engine {

enum class FitMode { Unconstrained, PreferredSize };
TESSERA_DESCRIBE_ENUM(FitMode, Unconstrained, PreferredSize)

class ContentSizeFitter : public Component {
public:
    FitMode HorizontalFit() const { return _horizontalFit; }
    FitMode VerticalFit() const { return _verticalFit; }
    void SetHorizontalFit(FitMode fit);
    void SetVerticalFit(FitMode fit);

    // Run by the layout pass.
    void SetLayout();

    static void DeclareFields(FieldList<ContentSizeFitter>& fields);

protected:
    void Activated() override { SetDirty(); }

private:
    void SetDirty();

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace tessera::engine
