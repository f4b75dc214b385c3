#pragma once
// A screen or scene that reacts just before it is made visible (to refresh its contents).

namespace tessera::core {

class IShowable {
public:
    virtual ~IShowable() = default;
    virtual void OnShow() = 0;
};

}  // namespace tessera::core
