#pragma once
// An item view that knows a position. Collections do not set it; the screens that need it do.

namespace tessera::core {

class ICollectionItem {
public:
    virtual ~ICollectionItem() = default;
    virtual int Index() const = 0;
    virtual void SetIndex(int index) = 0;
};

}  // namespace tessera::core
