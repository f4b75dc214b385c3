#pragma once
// The links the game's buttons open in the system: the game's own page in the app store (the rate
// screen) and the maker's page that lists their other games (the levels screen). A link that is
// not there reads as nothing, and the button that would open it hides.
#include <optional>
#include <string>

namespace tessera::platform {

class IStoreLinks {
public:
    virtual ~IStoreLinks() = default;

    // Nothing: no link, hide the button.
    virtual std::optional<std::string> GamePageLink() const = 0;
    virtual std::optional<std::string> OtherGamesLink() const = 0;

    // Open the link in the system; false (logged) when there is none or it could not be opened.
    virtual bool OpenGamePage() = 0;
    virtual bool OpenOtherGames() = 0;
};

}  // namespace tessera::platform
