#pragma once
// The store links on the desktop. A link is opened only when the desktop has a handler for its
// scheme (the system's opener reports success even for a scheme nothing handles, so it is asked
// first); the game's page falls back to the store's web page when its own link can't be opened.
#include <functional>

#include "platform/links/IStoreLinks.h"
#include "platform/links/StoreLinkSettings.h"

namespace tessera::platform {

class DesktopStoreLinks final : public IStoreLinks {
public:
    // Whether a scheme ("market", "https") has a handler; opening a link, true when it went out.
    using SchemeCheck = std::function<bool(const std::string& scheme)>;
    using Opener = std::function<bool(const std::string& url)>;

    // From the build's settings, with the desktop's handler query and the system's link opener.
    DesktopStoreLinks();
    DesktopStoreLinks(StoreLinkSettings settings, SchemeCheck hasHandler, Opener open);

    std::optional<std::string> GamePageLink() const override;
    std::optional<std::string> OtherGamesLink() const override;
    bool OpenGamePage() override;
    bool OpenOtherGames() override;

    // "market" of "market://details?id=x"; empty when the text has no scheme.
    static std::string SchemeOf(const std::string& url);
    // Asks the desktop's MIME database (xdg-mime) for a handler of the scheme. Without that tool,
    // only web links count as openable, since the system's opener comes from the same tools.
    static bool DesktopHasHandler(const std::string& scheme);

private:
    bool TryOpen(const std::string& url);

    StoreLinkSettings _settings;
    SchemeCheck _hasHandler;
    Opener _open;
};

}  // namespace tessera::platform
