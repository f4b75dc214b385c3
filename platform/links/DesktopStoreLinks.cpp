/*
 * Opens store links through two functions given at construction, one that checks a scheme for a
 * handler and one that opens the address. Both buttons go through TryOpen, which extracts the
 * scheme, asks the check and only then opens. The link getters look at the settings alone, so a
 * link can be present and still fail to open.
 */
#include "platform/links/DesktopStoreLinks.h"

#include <algorithm>
#include <cctype>

#include "engine/runtime/ChildProcess.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SystemServices.h"

namespace tessera::platform {

namespace {
std::optional<std::string> Present(const std::string& link) {
    if (link.empty()) {
        return std::nullopt;
    }
    return link;
}
}  // namespace

DesktopStoreLinks::DesktopStoreLinks()
    : DesktopStoreLinks(StoreLinkSettings::FromSettings(), &DesktopStoreLinks::DesktopHasHandler,
                        &engine::SystemServices::OpenURL) {}

DesktopStoreLinks::DesktopStoreLinks(StoreLinkSettings settings, SchemeCheck hasHandler, Opener open)
    : _settings(std::move(settings)), _hasHandler(std::move(hasHandler)), _open(std::move(open)) {}

std::optional<std::string> DesktopStoreLinks::GamePageLink() const {
    return Present(_settings.GamePage);
}

std::optional<std::string> DesktopStoreLinks::OtherGamesLink() const {
    return Present(_settings.OtherGames);
}

bool DesktopStoreLinks::OpenGamePage() {
    // The web page is tried only when the first link fails, be it for a missing scheme, a missing
    // handler or a failed open. An empty web page needs no test of its own, as it has no scheme
    // and TryOpen refuses it.
    if (TryOpen(_settings.GamePage) || TryOpen(_settings.GameWebPage)) {
        return true;
    }
    engine::Log::Error("The game's store page can't be opened: \"" + _settings.GamePage + "\"" +
                       (_settings.GameWebPage.empty() ? std::string(", and no web page is set")
                                                      : " nor \"" + _settings.GameWebPage + "\""));
    return false;
}

bool DesktopStoreLinks::OpenOtherGames() {
    if (TryOpen(_settings.OtherGames)) {
        return true;
    }
    engine::Log::Error(_settings.OtherGames.empty() ? std::string("No link to the maker's other games is set")
                                                    : "The link \"" + _settings.OtherGames + "\" can't be opened");
    return false;
}

bool DesktopStoreLinks::TryOpen(const std::string& url) {
    const std::string scheme = SchemeOf(url);
    // The empty test comes first so that the check is never asked about a missing scheme.
    if (scheme.empty() || !_hasHandler(scheme)) {
        return false;
    }
    return _open(url);
}

std::string DesktopStoreLinks::SchemeOf(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) {
        return {};
    }
    const std::string scheme = url.substr(0, colon);
    // A scheme is a letter followed by letters, digits, "+", "-" or ".", so "1a:b" and "a/b:c" are
    // refused. The casts are needed because the character functions are undefined for negative
    // char values.
    const bool valid = std::isalpha(static_cast<unsigned char>(scheme[0])) &&
                       std::all_of(scheme.begin(), scheme.end(), [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
                       });
    if (!valid) {
        return {};
    }
    std::string lower = scheme;
    // Schemes ignore case, so "HTTPS" has to become "https" to match the comparison in
    // DesktopHasHandler.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lower;
}

bool DesktopStoreLinks::DesktopHasHandler(const std::string& scheme) {
    const auto result = engine::ChildProcess::Run({"xdg-mime", "query", "default", "x-scheme-handler/" + scheme},
                                                  std::chrono::seconds(5));
    if (!result.Started) {
        return scheme == "https" || scheme == "http";
    }
    // The tool can succeed and print nothing when no default is set, so the exit status alone
    // isn't enough: output of only whitespace counts as no handler.
    const bool named = result.Output.find_first_not_of(" \t\r\n") != std::string::npos;
    return result.Succeeded() && named;
}

}  // namespace tessera::platform
