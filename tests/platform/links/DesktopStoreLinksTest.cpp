// The store links: where they come from, which one opens, and a missing link reading as none.
#include <gtest/gtest.h>

#include <set>

#include "engine/runtime/Log.h"
#include "engine/runtime/Settings.h"
#include "platform/links/DesktopStoreLinks.h"

using namespace tessera;
using namespace tessera::platform;

namespace {

// The desktop as a test sets it up: schemes with handlers, and every link that was opened.
struct FakeDesktop {
    std::set<std::string> Handled;
    // When false, a link is still handed over and recorded, but the opening is reported as failed.
    bool OpenerWorks = true;
    std::vector<std::string> Opened;

    // Both callbacks hold a pointer to this object, so it must outlive the links made here and
    // must not be moved. Changes to Handled or OpenerWorks take effect on links already made.
    DesktopStoreLinks Links(StoreLinkSettings settings) {
        return DesktopStoreLinks(
            std::move(settings), [this](const std::string& scheme) { return Handled.count(scheme) > 0; },
            [this](const std::string& url) {
                Opened.push_back(url);
                return OpenerWorks;
            });
    }
};

// In order: the game's page in the store application, its web page as the fallback, and the page
// of the maker's other games.
const StoreLinkSettings Shipped{"market://details?id=org.example.game", "https://store.example.org/org.example.game",
                                "https://store.example.org/maker"};

// Tried lists the links expected to reach the opener, in order and including those that failed to
// open. Opens is the expected result of the whole call.
struct GamePageCase {
    const char* Name;
    std::set<std::string> Handled;
    bool OpenerWorks;
    std::string WebPage;
    bool Opens;
    std::vector<std::string> Tried;
};

class GamePageTest : public testing::TestWithParam<GamePageCase> {};

}  // namespace

TEST_P(GamePageTest, OpensTheFirstLinkTheDesktopCanOpen) {
    const GamePageCase& c = GetParam();
    FakeDesktop desktop{c.Handled, c.OpenerWorks, {}};
    StoreLinkSettings settings = Shipped;
    // The rows vary just the fallback; an empty string stands for a game without a web page.
    settings.GameWebPage = c.WebPage;
    DesktopStoreLinks links = desktop.Links(settings);

    engine::LogCapture log;
    EXPECT_EQ(links.OpenGamePage(), c.Opens);
    EXPECT_EQ(desktop.Opened, c.Tried);
    // However many links were tried, one failed request gives one error, and a fallback that works
    // gives none.
    EXPECT_EQ(log.ErrorCount(), c.Opens ? 0 : 1);
}

// A link whose scheme has no handler is skipped without being tried: with "https" alone, Tried
// holds the web page only. In the last row both schemes have handlers but the opener fails, so
// both links are tried in turn and the call still returns false.
INSTANTIATE_TEST_SUITE_P(
    Links, GamePageTest,
    testing::Values(
        GamePageCase{"StoreAppHandlesTheMarketLink", {"market", "https"}, true, Shipped.GameWebPage, true,
                     {"market://details?id=org.example.game"}},
        GamePageCase{"NoMarketHandlerFallsBackToTheWebPage", {"https"}, true, Shipped.GameWebPage, true,
                     {"https://store.example.org/org.example.game"}},
        GamePageCase{"NoMarketHandlerAndNoWebPageFails", {"https"}, true, "", false, {}},
        GamePageCase{"NoHandlerAtAllFails", {}, true, Shipped.GameWebPage, false, {}},
        GamePageCase{"AFailedOpenTriesTheWebPage", {"market", "https"}, false, Shipped.GameWebPage, false,
                     {"market://details?id=org.example.game", "https://store.example.org/org.example.game"}}),
    [](const testing::TestParamInfo<GamePageCase>& testCase) { return testCase.param.Name; });

TEST(DesktopStoreLinksTest, AnEmptyLinkReadsAsNoLink) {
    FakeDesktop desktop{{"https", "market"}, true, {}};
    // The desktop could open either scheme, so the failure can come only from the empty links.
    DesktopStoreLinks links = desktop.Links(StoreLinkSettings{"", "", ""});
    EXPECT_EQ(links.GamePageLink(), std::nullopt);
    EXPECT_EQ(links.OtherGamesLink(), std::nullopt);

    engine::LogCapture log;
    EXPECT_FALSE(links.OpenOtherGames());
    EXPECT_TRUE(desktop.Opened.empty());
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST(DesktopStoreLinksTest, OpensTheOtherGamesLink) {
    FakeDesktop desktop{{"https"}, true, {}};
    DesktopStoreLinks links = desktop.Links(Shipped);
    EXPECT_EQ(links.OtherGamesLink(), "https://store.example.org/maker");
    EXPECT_TRUE(links.OpenOtherGames());
    EXPECT_EQ(desktop.Opened, std::vector<std::string>{"https://store.example.org/maker"});
}

TEST(StoreLinkSettingsTest, TheGamePageIsTheMarketLinkOfTheApplicationIdentifier) {
    ::setenv("TESSERA_APPLICATIONIDENTIFIER", "org.example.puzzles", 1);
    ::unsetenv("TESSERA_STOREGAMEPAGEURL");
    ::setenv("TESSERA_DEVELOPERPAGEURL", "https://store.example.org/maker", 1);
    // The market link is built from the application identifier, because the page setting was
    // removed just above.
    const StoreLinkSettings settings = StoreLinkSettings::FromSettings();
    EXPECT_EQ(settings.GamePage, "market://details?id=org.example.puzzles");
    EXPECT_EQ(settings.OtherGames, "https://store.example.org/maker");

    ::setenv("TESSERA_STOREGAMEPAGEURL", "https://store.example.org/puzzles", 1);
    // The settings are read anew at each call, so the variable changed a moment ago counts.
    EXPECT_EQ(StoreLinkSettings::FromSettings().GamePage, "https://store.example.org/puzzles")
        << "a setting replaces the market link";
    ::setenv("TESSERA_DEVELOPERPAGEURL", "", 1);
    // Set to nothing is different from not set: the empty text is taken as it is.
    EXPECT_EQ(StoreLinkSettings::FromSettings().OtherGames, "") << "an empty setting leaves no link";
    // The environment belongs to the whole process, so the variables are removed for the tests
    // that follow. The checks above are EXPECTs, so a failed one still gets here.
    for (const char* name : {"TESSERA_APPLICATIONIDENTIFIER", "TESSERA_STOREGAMEPAGEURL", "TESSERA_DEVELOPERPAGEURL"}) {
        ::unsetenv(name);
    }
}

// A scheme is lower-cased, so it can be compared with the handlers' names. Text without a colon,
// with nothing before it, or starting with a digit has no scheme; URL syntax requires a letter
// first.
TEST(DesktopStoreLinksTest, ReadsTheSchemeOfALink) {
    EXPECT_EQ(DesktopStoreLinks::SchemeOf("market://details?id=x"), "market");
    EXPECT_EQ(DesktopStoreLinks::SchemeOf("HTTPS://example.org"), "https");
    EXPECT_EQ(DesktopStoreLinks::SchemeOf("example.org/page"), "");
    EXPECT_EQ(DesktopStoreLinks::SchemeOf(":nothing"), "");
    EXPECT_EQ(DesktopStoreLinks::SchemeOf("1ab://x"), "");
}
