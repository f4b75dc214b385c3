// The whole game as a player meets it, headless at a fixed frame step, every tap and drag through
// the window's event queue from an input script: a first launch played from the main menu to a
// finished puzzle and the next level; a second launch that resumes a puzzle where it was left;
// a first launch with the storage down; the storage going down in the middle of play. What is
// checked is what the player would see or keep: screens, pieces, saved records, analytics events.
// Screenshots go to the test output folder as journey-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "app/PuzzleApp.h"
#include "app/ShownObjects.h"
#include "core/di/AppKernel.h"
#include "core/localization/Language.h"
#include "core/localization/LocalizationService.h"
#include "engine/runtime/Settings.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levels/CategoryModel.h"
#include "levels/LevelService.h"
#include "puzzle/board/PuzzleScene.h"
#include "puzzle/screen/PuzzleScreen.h"
#include "tests/journey/JourneyFixture.h"
#include "tests/platform/s3/LocalStorage.h"
#include "tests/support/TestOutput.h"

namespace tessera::journey {
namespace {

using app::ShownObjects;

std::string JourneyTestOutput(const std::string& name) {
    return tests::TestOutputFile(name).string();
}

// The ten languages of the game.
const core::Language kLanguages[] = {core::Language::English, core::Language::French, core::Language::Italian,
                                     core::Language::German,  core::Language::Spanish,
                                     core::Language::ChineseSimplified, core::Language::Russian,
                                     core::Language::Japanese, core::Language::Polish, core::Language::Turkish};

// From the main menu to a level's difficulty choice: category N (0-based), its first level.
std::string ToLevel(int category, const std::string& shotPrefix) {
    return "wait-until MainMenuScreen/Ready/Play\n"
           "screenshot " + JourneyTestOutput(shotPrefix + "-1-menu.png") + "\n"
           "tap @MainMenuScreen/Ready/Play\n"
           "wait-until LevelsScreen/Categories/#" + std::to_string(category) + "\n"
           "tap @LevelsScreen/Categories/#" + std::to_string(category) + "\n"
           "wait 10\n"
           "wait-until LevelViewport/Content/#0\n"
           "wait-while LevelViewport/Content/#0/Loader\n"
           "wait 5\n"
           "screenshot " + JourneyTestOutput(shotPrefix + "-2-levels.png") + "\n"
           "tap @LevelViewport/Content/#0\n"
           "wait-until LevelPlayScreen/Panel/Play\n"
           "tap @LevelPlayScreen/Panel/EasyChoice\n"
           "wait 5\n"
           "screenshot " + JourneyTestOutput(shotPrefix + "-3-difficulty.png") + "\n";
}

puzzle::PuzzleScene* Board(app::GameHost& host) {
    return dynamic_cast<puzzle::PuzzleScene*>(host.Application()->SceneManager()->CurrentSceneBehaviour());
}

levels::LevelModel& FirstLevelOf(int category) {
    auto* service = core::AppKernel::Kernel()->Container().Resolve<levels::LevelService>();
    return *service->CategoryModels().at(static_cast<std::size_t>(category))->Levels.front();
}

const AnalyticsEvent* FindEvent(const std::vector<AnalyticsEvent>& events, const std::string& name, int nth = 0) {
    for (const AnalyticsEvent& event : events) {
        if (event.Name == name && nth-- == 0) {
            return &event;
        }
    }
    return nullptr;
}

const core::PuzzleState* FindSave(const std::vector<core::PuzzleState>& saves, const std::string& level) {
    for (const core::PuzzleState& save : saves) {
        if (save.Id && save.Id->Id == level && save.Id->Difficult == puzzle::Difficult::Easy) {
            return &save;
        }
    }
    return nullptr;
}

// Where one piece lies, as the player sees it.
struct PieceSeen {
    bool Placed = false;
    bool InPanel = false;
    engine::Vector3 Position{0.0f};
};

std::map<std::string, PieceSeen> PiecesOf(puzzle::PuzzleScene& board) {
    std::map<std::string, PieceSeen> pieces;
    for (puzzle::PuzzleItemViewModel* piece : board.PuzzleItems()) {
        const auto& item = piece->Model()->PuzzleStructItem();
        const std::string key = std::to_string(item.Position.x) + "," + std::to_string(item.Position.y);
        pieces[key] = {piece->OnPlace, piece->InBuffer, piece->GetTransform().LocalPosition()};
    }
    return pieces;
}

}  // namespace

TEST_F(JourneyTest, FirstLaunchPlaysAnEasyPuzzleToTheEndThenTheNextLevelThenBackAndQuit) {
    auto host = Launch(ToLevel(1, "journey-first-launch") +
                       "tap @LevelPlayScreen/Panel/Play\n"
                       "wait-until PuzzleScreen/Panel\n"
                       "place-next\n"
                       "place-next\n"
                       "place-next\n"
                       "wait 30\n"
                       "screenshot " + JourneyTestOutput("journey-first-launch-4-mid-play.png") + "\n"
                       "solve\n"
                       "wait-until PuzzleComplateScreen\n"
                       "wait 45\n"
                       "screenshot " + JourneyTestOutput("journey-first-launch-5-complete.png") + "\n"
                       "wait-until PuzzleScreen/NextLevel\n"
                       "screenshot " + JourneyTestOutput("journey-first-launch-6-next-button.png") + "\n"
                       "tap @PuzzleScreen/NextLevel\n"
                       "place-next\n"
                       "wait 30\n"
                       "screenshot " + JourneyTestOutput("journey-first-launch-7-next-level.png") + "\n"
                       "tap @PuzzleScreen/Back\n"
                       "wait-until MainScene\n"
                       "wait 30\n"
                       "screenshot " + JourneyTestOutput("journey-first-launch-8-back.png") + "\n"
                       "quit\n");
    levels::LevelModel& first = FirstLevelOf(1);
    const std::string firstId = first.Id();

    // The last drop: every piece in its cell, the panel empty, the overlay's texts localized and
    // inside their boxes in every language.
    ASSERT_TRUE(RunUntil(*host, [] { return ShownObjects::Find("PuzzleComplateScreen") != nullptr; }, 900.0))
        << (host->ScriptPlayer()->Failure() ? *host->ScriptPlayer()->Failure() : "the overlay never showed");
    puzzle::PuzzleScene* board = Board(*host);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->PuzzleItems().Count(), 12);
    for (const auto& [cell, piece] : PiecesOf(*board)) {
        EXPECT_TRUE(piece.Placed) << "piece " << cell;
    }
    auto* screen = dynamic_cast<puzzle::PuzzleScreen*>(&board->ScreenManager()->DefaultScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Puzzles().Count(), 0);
    auto& localization = *core::AppKernel::Kernel()->Container().Resolve<core::LocalizationService>();
    const core::Language played = localization.CurrentLanguage();
    for (const core::Language language : kLanguages) {
        localization.SetLocalization(language);
        for (const char* path : {"PuzzleComplateScreen/Card/Title", "PuzzleComplateScreen/Card/Subtitle"}) {
            auto* text = ShownObjects::Find(path)->GetComponent<engine::Text>();
            ASSERT_NE(text, nullptr) << path;
            EXPECT_NE(text->GetText(), "PuzzleComplete") << "a raw key in language " << static_cast<int>(language);
            EXPECT_FALSE(text->GetText().empty()) << path << " in language " << static_cast<int>(language);
            EXPECT_LE(text->PreferredSize().x, text->Rect().Width() + 0.5f)
                << path << " \"" << text->GetText() << "\" in language " << static_cast<int>(language);
        }
    }
    localization.SetLocalization(played);

    ASSERT_TRUE(RunScript(*host));
    Quit(host);

    // What the player keeps: the level passed and the next one open, no save of the finished
    // puzzle, the next level's board saved when it was left.
    const std::vector<core::LevelState> levels = LevelStates();
    auto state = [&](const std::string& id) {
        auto it = std::find_if(levels.begin(), levels.end(), [&](const auto& s) { return s.Id == id; });
        return it != levels.end() ? *it : core::LevelState{};
    };
    EXPECT_TRUE(state(firstId).Passed);
    const std::vector<AnalyticsEvent> events = Events();
    const AnalyticsEvent* complete = FindEvent(events, "LevelComplete");
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->Parameters.at("Level"), firstId);
    EXPECT_EQ(complete->Parameters.at("difficult"), "Easy");
    const AnalyticsEvent* next = FindEvent(events, "PlayLevel", 1);
    ASSERT_NE(next, nullptr) << "the next level was started";
    EXPECT_NE(next->Parameters.at("Level"), firstId);
    EXPECT_FALSE(state(next->Parameters.at("Level")).Lock);
    const std::vector<core::PuzzleState> saves = PuzzleStates();
    EXPECT_EQ(FindSave(saves, firstId), nullptr) << "completion drops the finished puzzle's save";
    EXPECT_NE(FindSave(saves, next->Parameters.at("Level")), nullptr) << "back saves the next level's board";

    const std::vector<std::string> names = EventNames();
    const std::vector<std::string> expected{"StartLoadingApp", "AppLoaded", "MainMenuPlayClick", "PlayLevel",
                                            "LevelComplete", "PlayLevel"};
    std::vector<std::string> seen;
    std::copy_if(names.begin(), names.end(), std::back_inserter(seen),
                 [&](const std::string& name) { return std::find(expected.begin(), expected.end(), name) != expected.end(); });
    EXPECT_EQ(seen, expected);
}

}  // namespace tessera::journey

namespace tessera::journey {
namespace {

// A piece of the panel dropped on the board well away from the picture: it stays loose there.
const char* const kDropLoose =
    "wait 20\n"
    "drag @Panel/Scroll/Content/#0 10% 88% 16\n"
    "wait 20\n";

}  // namespace

TEST_F(JourneyTest, ASecondLaunchResumesTheUnfinishedPuzzleWithEveryPieceWhereItWas) {
    std::map<std::string, PieceSeen> left;
    std::string levelId;
    {
        auto host = Launch(ToLevel(0, "journey-resume-first") +
                           "tap @LevelPlayScreen/Panel/Play\n"
                           "wait-until PuzzleScreen/Panel\n"
                           "place-next\n"
                           "place-next\n"
                           "place-next\n" +
                           std::string(kDropLoose) +
                           "place-next\n"
                           "wait 40\n"
                           "screenshot " + JourneyTestOutput("journey-resume-first-4-left.png") + "\n"
                           "quit\n");
        ASSERT_TRUE(RunScript(*host));
        puzzle::PuzzleScene* board = Board(*host);
        ASSERT_NE(board, nullptr);
        levelId = board->GetPuzzleModel()->LevelModel().Id();
        left = PiecesOf(*board);
        Quit(host);
    }
    int placed = 0;
    int loose = 0;
    for (const auto& [cell, piece] : left) {
        placed += piece.Placed ? 1 : 0;
        loose += !piece.Placed && !piece.InPanel ? 1 : 0;
    }
    EXPECT_EQ(placed, 4);
    EXPECT_EQ(loose, 1) << "one piece was dropped loose on the board";
    ASSERT_NE(FindSave(PuzzleStates(), levelId), nullptr) << "quitting saved the board";

    // The second launch: the difficulty choice offers to continue, and the board comes back as it was.
    auto host = Launch(ToLevel(0, "journey-resume-second") +
                       "expect LevelPlayScreen/Panel/Play/Continue\n"
                       "tap @LevelPlayScreen/Panel/Play\n"
                       "wait-until PuzzleScreen/Panel\n"
                       "wait 40\n"
                       "screenshot " + JourneyTestOutput("journey-resume-second-4-resumed.png") + "\n");
    ASSERT_TRUE(RunScript(*host));
    puzzle::PuzzleScene* board = Board(*host);
    ASSERT_NE(board, nullptr);
    const std::map<std::string, PieceSeen> resumed = PiecesOf(*board);
    ASSERT_EQ(resumed.size(), left.size());
    for (const auto& [cell, before] : left) {
        const PieceSeen& after = resumed.at(cell);
        EXPECT_EQ(after.Placed, before.Placed) << "piece " << cell;
        EXPECT_EQ(after.InPanel, before.InPanel) << "piece " << cell;
        if (!before.InPanel) {
            EXPECT_NEAR(after.Position.x, before.Position.x, 1e-4f) << "piece " << cell;
            EXPECT_NEAR(after.Position.y, before.Position.y, 1e-4f) << "piece " << cell;
        }
    }
    EXPECT_EQ(board->GameLogic().PlacedCount(), 4);
    Quit(host);
}

}  // namespace tessera::journey

namespace tessera::journey {
namespace {

// Journeys whose storage is a spare server of their own, stopped and started as they go.
class SpareStorageJourneyTest : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        // The environment wins over every settings file, so the spare server goes there.
        if (const char* set = std::getenv(kEndpointVariable)) {
            _endpoint = set;
        }
        ::setenv(kEndpointVariable, _spare.Endpoint().c_str(), 1);
    }
    void TearDown() override {
        if (_endpoint) {
            ::setenv(kEndpointVariable, _endpoint->c_str(), 1);
        } else {
            ::unsetenv(kEndpointVariable);
        }
        JourneyTest::TearDown();
    }
    static constexpr const char* kEndpointVariable = "TESSERA_STORAGEENDPOINT";
    void StartStorage() {
        _spare.Start();
        EnsureLevelPictures(_spare.Endpoint(), tests::StorageBucket());
    }

    SpareStorageServer _spare;
    std::optional<std::string> _endpoint;
};

bool TilesHavePictures(const std::string& content) {
    return ShownObjects::Find(content + "/#0") != nullptr && ShownObjects::Find(content + "/#0/Loader") == nullptr &&
           ShownObjects::Find(content + "/#0/Picture") != nullptr;
}

}  // namespace

TEST_F(SpareStorageJourneyTest, AFirstLaunchWithTheStorageDownShowsTheNoticeThenThePicturesOnceItIsUp) {
    auto host = Launch("wait-until MainMenuScreen/Ready/Play\n"
                       "tap @MainMenuScreen/Ready/Play\n"
                       "wait-until LevelsScreen\n"
                       "wait-until NeedInternetConnection 60\n"
                       "screenshot " + JourneyTestOutput("journey-offline-1-notice.png") + "\n"
                       "wait-while LevelViewport/Content/#0/Loader 120\n"
                       "wait 30\n"
                       "screenshot " + JourneyTestOutput("journey-offline-2-pictures.png") + "\n");
    // Offline: the levels screen stands with its tiles loading and the notice up; nothing fails.
    ASSERT_TRUE(RunUntil(*host, [] { return ShownObjects::Find("NeedInternetConnection") != nullptr; }, 600.0));
    RunUntil(*host, [] { return false; }, 2.0);
    EXPECT_NE(ShownObjects::Find("LevelViewport/Content/#0/Loader"), nullptr) << "the first tile still loads";
    EXPECT_FALSE(host->ScriptPlayer()->Failure().has_value());

    StartStorage();
    ASSERT_TRUE(RunScript(*host));
    EXPECT_TRUE(TilesHavePictures("LevelViewport/Content"));
    EXPECT_EQ(host->Loop().UnhandledErrorCount(), 0);
    Quit(host);
}

TEST_F(SpareStorageJourneyTest, TheStorageGoingDownInTheMiddleOfPlayLosesNothingAndComesBack) {
    StartStorage();
    const std::string script =
        ToLevel(0, "journey-storage-drop") +
        "tap @LevelPlayScreen/Panel/Play\n"
        "wait-until PuzzleScreen/Panel\n"
        "place-next\n"
        "place-next\n"
        "wait 10\n"
        // The storage stops here (the test watches for the second piece) and play goes on.
        "solve\n"
        "wait-until PuzzleComplateScreen\n"
        "wait-until PuzzleScreen/NextLevel\n"
        "screenshot " + JourneyTestOutput("journey-storage-drop-4-finished-offline.png") + "\n"
        "tap @PuzzleScreen/Back\n"
        "wait-until LevelsScreen/Categories/#3\n"
        "tap @LevelsScreen/Categories/#3\n"
        "wait 30 # a category whose pictures were never fetched\n"
        "screenshot " + JourneyTestOutput("journey-storage-drop-5-offline-category.png") + "\n"
        "wait-while LevelViewport/Content/#0/Loader 120\n"
        "wait 30\n"
        "screenshot " + JourneyTestOutput("journey-storage-drop-6-back.png") + "\n";
    const auto marker = script.find("# a category");
    const int markerLine = static_cast<int>(std::count(script.begin(), script.begin() + static_cast<long>(marker), '\n')) + 1;
    auto host = Launch(script);
    ASSERT_TRUE(RunUntil(*host, [&] {
        puzzle::PuzzleScene* board = Board(*host);
        return board != nullptr && board->GameLogic().PlacedCount() >= 2;
    }, 600.0));
    _spare.Stop();
    // Offline the puzzle is finished and its level passed; a category never seen waits for its
    // pictures with the notice up.
    ASSERT_TRUE(RunUntil(*host, [&] { return host->ScriptPlayer()->CurrentLine() > markerLine; }, 900.0))
        << host->ScriptPlayer()->Failure().value_or("the script stopped before the new category");
    const std::string firstId = FirstLevelOf(0).Id();
    EXPECT_TRUE(FirstLevelOf(0).IsPassed()) << "the level finished offline is passed";
    // The notice stays up a few seconds of game time after the last failed request; watch for it
    // from here rather than after a fixed wait, which a fast machine runs through in more game time.
    EXPECT_TRUE(RunUntil(*host, [] { return ShownObjects::Find("NeedInternetConnection") != nullptr; }, 2.0))
        << "the connection notice is up";
    EXPECT_NE(ShownObjects::Find("LevelViewport/Content/#0/Loader"), nullptr) << "the new category's tile loads";

    StartStorage();
    ASSERT_TRUE(RunScript(*host));
    EXPECT_TRUE(TilesHavePictures("LevelViewport/Content"));
    EXPECT_EQ(host->Loop().UnhandledErrorCount(), 0);
    Quit(host);
    const AnalyticsEvent* complete = FindEvent(Events(), "LevelComplete");
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->Parameters.at("Level"), firstId);
}

}  // namespace tessera::journey

namespace tessera::journey {

TEST_F(JourneyTest, TheAutoplayFinishesItsPuzzlesOneAfterAnotherAndQuits) {
    app::CommandLine options;
    options.Headless = true;
    options.FixedStep = 1.0f / 60.0f;
    options.Autoplay = 2;
    app::GameHost host(options);
    host.Boot();
    ASSERT_NE(host.AutoplayRun(), nullptr);
    RunUntil(host, [&] { return host.AutoplayRun()->Done(); }, 180.0);
    ASSERT_EQ(host.AutoplayRun()->Completed(), 2);
    const std::vector<std::string>& lines = host.AutoplayRun()->Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Nature/nature_01 Easy, 12 pieces"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Nature/nature_02 Easy, 12 pieces"), std::string::npos) << lines[1];
    EXPECT_TRUE(host.Loop().QuitRequested());
    host.Loop().Run(0);
    const std::vector<AnalyticsEvent> events = Events();
    EXPECT_NE(FindEvent(events, "LevelComplete", 1), nullptr) << "both puzzles were completed";
}

}  // namespace tessera::journey
