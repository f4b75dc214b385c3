/*
 * Gathers the store links from the settings; only the game page has a derived default, while the
 * other two default to empty, which DesktopStoreLinks treats as no link.
 */
#include "platform/links/StoreLinkSettings.h"

#include "engine/runtime/Settings.h"

namespace tessera::platform {

std::string StoreLinkSettings::MarketLink(const std::string& applicationIdentifier) {
    return "market://details?id=" + applicationIdentifier;
}

StoreLinkSettings StoreLinkSettings::FromSettings() {
    using engine::Settings;
    StoreLinkSettings settings;
    settings.GamePage = Settings::GetOr("StoreGamePageUrl", MarketLink(Settings::ApplicationIdentifier()));
    settings.GameWebPage = Settings::GetOr("StoreGameWebPageUrl", "");
    settings.OtherGames = Settings::GetOr("DeveloperPageUrl", "");
    return settings;
}

}  // namespace tessera::platform
