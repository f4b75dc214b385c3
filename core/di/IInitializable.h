#pragma once
// A set-up step that runs after an object's marked members have been filled, for work that needs
// other services (reading saved state, building models).

namespace tessera::core {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

}  // namespace tessera::core
