#pragma once
// The notice that asks for an internet connection, as the picture fetcher sees it: shown after
// every failed download, for a while, without the caller waiting. The menus provide the notice.
namespace tessera::content {

class INeedInternetConnectionNotifyer {
public:
    virtual ~INeedInternetConnectionNotifyer() = default;
    virtual void Show() = 0;
};

}  // namespace tessera::content
