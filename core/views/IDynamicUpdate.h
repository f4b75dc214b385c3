#pragma once
// An item view whose contents arrive later (a picture still loading); its screen calls
// UpdateDynamic() to let it catch up.

namespace tessera::core {

class IDynamicUpdate {
public:
    virtual ~IDynamicUpdate() = default;
    virtual void UpdateDynamic() = 0;
};

}  // namespace tessera::core
