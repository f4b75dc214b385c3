#pragma once
// A screen or scene that reacts just after it was made invisible.

namespace tessera::core {

class IHidable {
public:
    virtual ~IHidable() = default;
    virtual void OnHide() = 0;
};

}  // namespace tessera::core
