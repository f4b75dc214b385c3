#pragma once
// Overrides the size a layout group gives an object. A preferred size may be negative: the group
// then advances by that much, pulling the following children closer (a slot that collapses to
// minus the spacing vanishes without a gap). IgnoreLayout takes the object out of its parent's
// layout altogether.
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::engine {

class LayoutElement : public Component {
public:
    std::optional<float> PreferredWidth() const { return _preferredWidth; }
    std::optional<float> PreferredHeight() const { return _preferredHeight; }
    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetPreferredWidth(std::optional<float> width);
    void SetPreferredHeight(std::optional<float> height);
    void SetIgnoreLayout(bool ignore);

    static void DeclareFields(FieldList<LayoutElement>& fields);

protected:
    void Activated() override { SetDirty(); }
    void Deactivated() override { SetDirty(); }

private:
    void SetDirty();

    std::optional<float> _preferredWidth;
    std::optional<float> _preferredHeight;
    bool _ignoreLayout = false;
};

}  // namespace tessera::engine
