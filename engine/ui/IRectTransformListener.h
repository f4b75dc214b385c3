#pragma once
// Components beside a RectTransform that react when its rectangle changes (a layout group lays
// its children out again, a text wraps to the new width, a scroll view re-clamps its content).
namespace tessera::engine {

class IRectTransformListener {
public:
    virtual ~IRectTransformListener() = default;
    virtual void RectTransformChanged() = 0;
};

}  // namespace tessera::engine
