#pragma once
// Something that knows how big it would like to be along an axis: a layout group (from its
// children) or a text (from its words). Layout groups ask it when no layout element says more.
#include <optional>

#include "engine/ui/RectTransform.h"

namespace tessera::engine {

class ILayoutSource {
public:
    virtual ~ILayoutSource() = default;
    // Nothing when it has no opinion on this axis.
    virtual std::optional<float> PreferredLayoutSize(RectAxis axis) = 0;
};

}  // namespace tessera::engine
