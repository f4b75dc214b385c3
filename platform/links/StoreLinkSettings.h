#pragma once
// The store links of the build.
#include <string>

namespace tessera::platform {

struct StoreLinkSettings {
    // The game's page: "market://details?id=" followed by the application identifier, unless the
    // setting "StoreGamePageUrl" replaces it (a desktop has no handler for that scheme).
    std::string GamePage;
    // Opened instead when GamePage can't be: "StoreGameWebPageUrl", the store's web page.
    std::string GameWebPage;
    // The maker's other games: "DeveloperPageUrl".
    std::string OtherGames;

    static std::string MarketLink(const std::string& applicationIdentifier);
    static StoreLinkSettings FromSettings();
};

}  // namespace tessera::platform
