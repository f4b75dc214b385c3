// The energy, settings and rating dialogs as the player meets them: shown over the started game's
// main menu, headless, drawn and screenshotted, and driven by scripted taps. What they store goes
// through the real preference store and a second launch reads it back; the rating's store page
// goes out through the desktop's own opener, here stand-ins placed first on PATH that record it.
// The energy screen's video is the game's own rewarded ad; its whole way through a shown ad is
// tested with the ads over the game, the screen's handling of a shown or failed one in the menus'
// tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/PuzzleApp.h"
#include "app/RewardedAdShow.h"
#include "core/di/AppKernel.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/UiService.h"
#include "core/scenes/SceneManager.h"
#include "core/scenes/SceneViewModel.h"
#include "engine/input/TestInput.h"
#include "engine/render/SceneCamera.h"
#include "engine/runtime/Settings.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menus/energy/IRewardedAdShow.h"
#include "menus/energy/NeedEnergyScreen.h"
#include "menus/play/IPuzzleLauncher.h"
#include "menus/rate/RateScreen.h"
#include "menus/settings/SettingsScreen.h"
#include "services/EnergyService.h"
#include "services/RateService.h"
#include "services/SoundService.h"
#include "tests/app/GameTestEnvironment.h"
#include "tests/support/FramePixels.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/TestLoop.h"

using namespace tessera;
namespace fs = std::filesystem;

namespace {

constexpr int Width = 1280;
constexpr int Height = 720;

class DialogsOverMainMenuTest : public tests::GameHostFixture {
protected:
    void SetUp() override {
        // The desktop's link tools: every scheme has a handler, and opening records the link.
        fs::create_directories(_bin.Path());
        WriteTool("xdg-mime", "echo tessera-store.desktop\n");
        WriteTool("xdg-open", "printf '%s\\n' \"$@\" >> '" + (_bin.Path() / "opened").string() + "'\n");
        _path = std::getenv("PATH");
        ::setenv("PATH", (_bin.Path().string() + ":" + _path).c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", _path.c_str(), 1); }

    void WriteTool(const std::string& name, const std::string& body) {
        const fs::path tool = _bin.Path() / name;
        std::ofstream(tool) << "#!/bin/sh\n" << body;
        fs::permissions(tool, fs::perms::owner_all);
    }

    // The links the desktop was asked to open, in order (the opener runs on its own, so wait a
    // little for it).
    std::vector<std::string> OpenedLinks(std::size_t expected) {
        const fs::path file = _bin.Path() / "opened";
        std::vector<std::string> links;
        tests::RunUntil(
            _host->Loop(),
            [&] {
                links.clear();
                std::ifstream in(file);
                for (std::string line; std::getline(in, line);) {
                    links.push_back(line);
                }
                return links.size() >= expected;
            },
            {.RealTime = std::chrono::milliseconds(5000), .PauseBetweenFrames = std::chrono::microseconds(2000)});
        return links;
    }

    // A launch of the game over this test's data folder; the previous one quits first.
    void Launch() {
        _host.reset();
        Data.Restart();
        _host = std::make_unique<app::GameHost>(HeadlessOptions(Width, Height));
        _host->Boot();
        _host->Loop().RunFrame();
        _touch = std::make_unique<engine::TestInput>(_host->GameInput(), engine::TestInput::Route::Direct);
    }

    core::DiContainer& Container() { return core::AppKernel::Kernel()->Container(); }
    core::ScreenManager& Screens() {
        return *_host->Application()->SceneManager()->CurrentSceneBehaviour()->ScreenManager();
    }
    template <class T>
    T& Service() {
        return *Container().Resolve<T>();
    }

    engine::Vector2 OnScreen(const engine::RectTransform& rect, engine::Vector2 fraction = {0.5f, 0.5f}) {
        return GameTestEnvironment::OnScreen(*_host, rect, fraction);
    }
    // The part of a screen at a path inside its template, with its component T.
    template <class T = engine::RectTransform>
    static T& At(const engine::Component& screen, const char* path) {
        const engine::Transform* found = screen.GetTransform().Find(path);
        T* part = found != nullptr ? found->Object().GetComponent<T>() : nullptr;
        if (part == nullptr) {
            throw std::logic_error(std::string("the screen has no such part at ") + path);
        }
        return *part;
    }
    static engine::RectTransform& RectAt(const engine::Component& screen, const char* path) { return At(screen, path); }
    static const engine::Text& TextAt(const engine::Component& screen, const char* path) {
        return At<engine::Text>(screen, path);
    }
    static engine::Slider& SliderAt(const engine::Component& screen, const char* path) {
        return At<engine::Slider>(screen, path);
    }
    static bool ShownAt(const engine::Component& screen, const char* path) {
        return RectAt(screen, path).Object().ActiveInHierarchy();
    }

    void Tap(engine::Vector2 at) {
        _touch->Tap(at);
        _touch->RunFrames(1);
    }
    void Tap(const engine::Component& screen, const char* path) { Tap(OnScreen(RectAt(screen, path))); }

    void Shot(const std::string& name) {
        _host->Loop().RunFrame();
        tests::FramePixels::Read(_host->Device()).Save(name);
    }

    // Every text showing on the screen fits its rectangle (with a pixel to spare for rounding).
    static void ExpectTextsFit(const engine::Component& screen, const std::string& language) {
        std::vector<engine::Text*> texts;
        CollectTexts(screen.GetTransform(), texts);
        EXPECT_FALSE(texts.empty());
        for (engine::Text* text : texts) {
            const engine::Rect& box = engine::RectTransform::Of(text->Object())->GetRect();
            const engine::Vector2 needed = text->PreferredSize();
            // A wrapped text breaks its lines to the width; its preferred width is that of one line.
            EXPECT_TRUE(text->Wrap() || needed.x <= box.Width + 1.0f)
                << text->Object().Name << " \"" << text->GetText() << "\" is too wide in language " << language << ": " << needed.x << " in " << box.Width;
            EXPECT_LE(needed.y, box.Height + 1.0f)
                << text->Object().Name << " \"" << text->GetText() << "\" is too tall in language " << language << ": " << needed.y << " in " << box.Height;
        }
    }
    static void CollectTexts(const engine::Transform& at, std::vector<engine::Text*>& texts) {
        if (!at.Object().ActiveInHierarchy()) {
            return;
        }
        if (auto* text = at.Object().GetComponent<engine::Text>(); text != nullptr && !text->GetText().empty()) {
            texts.push_back(text);
        }
        for (int i = 0; i < at.ChildCount(); ++i) {
            CollectTexts(*at.GetChild(i), texts);
        }
    }

    template <class T>
    bool IsUp() {
        const auto& up = Screens().TopScreens();
        return std::find(up.begin(), up.end(), &Screens().GetScreen<T>()) != up.end() &&
               Screens().GetScreen<T>().Object().ActiveSelf();
    }

    tests::ScratchDirectory _bin{"dialog-tools"};
    std::string _path;
    std::unique_ptr<app::GameHost> _host;
    std::unique_ptr<engine::TestInput> _touch;
};

}  // namespace

TEST_F(DialogsOverMainMenuTest, EnergyScreenInBothFormsOffersTheGamesRewardedVideo) {
    const tests::SettingForTest noAds = tests::SettingForTest::NoHouseAds();
    Launch();
    EXPECT_NE(dynamic_cast<app::RewardedAdShow*>(Container().Resolve<menus::IRewardedAdShow>()), nullptr)
        << "the game's advertising shows the energy screen's video";

    Shot("dialog-none.png");
    // From the levels screen's energy button: the add-energy form.
    auto& energy = Screens().GetScreen<menus::NeedEnergyScreen>();
    energy.Show(false);
    Shot("dialog-energy-add.png");
    EXPECT_TRUE(IsUp<menus::NeedEnergyScreen>());
    EXPECT_EQ(AnalyticsCount("AddEnergyClick"), 1);
    EXPECT_EQ(AnalyticsCount("NeedEnergy"), 0);
    EXPECT_TRUE(ShownAt(energy, "Panel/FreeEnergy"));
    EXPECT_FALSE(ShownAt(energy, "Panel/NeedEnergy"));
    EXPECT_EQ(TextAt(energy, "Panel/Energy/Count").GetText(), "20/20");
    EXPECT_EQ(TextAt(energy, "Panel/Energy/Timer").GetText(), "") << "energy is full";
    EXPECT_FLOAT_EQ(SliderAt(energy, "Panel/Energy/Bar").Value(), 1.0f);
    EXPECT_TRUE(ShownAt(energy, "Panel/Watch"));
    EXPECT_EQ(TextAt(energy, "Panel/Watch/Reward").GetText(), "+5 energy");
    EXPECT_FALSE(ShownAt(energy, "Panel/Buy")) << "nothing is sold";

    // The close button takes it down, and so does back.
    Tap(energy, "Panel/Close");
    EXPECT_FALSE(IsUp<menus::NeedEnergyScreen>());
    energy.Show(false);
    _touch->PressBack();
    _touch->RunFrames(1);
    EXPECT_FALSE(IsUp<menus::NeedEnergyScreen>());

    // From a start that could not be paid for: the need-energy form, saying what a puzzle costs.
    energy.Show(true);
    Shot("dialog-energy-need.png");
    EXPECT_EQ(AnalyticsCount("NeedEnergy"), 1);
    EXPECT_TRUE(ShownAt(energy, "Panel/NeedEnergy"));
    EXPECT_FALSE(ShownAt(energy, "Panel/FreeEnergy"));
    EXPECT_EQ(TextAt(energy, "Panel/NeedEnergy/Cost").GetText(), "A new puzzle costs 5 energy.");

    // With no ad ready nothing is shown: no energy, the screen stays and offers the video again.
    const int countBefore = Service<services::EnergyService>().State().Count;
    Tap(energy, "Panel/Watch");
    _touch->RunFrames(2);
    EXPECT_FALSE(energy.WatchingAd());
    EXPECT_TRUE(IsUp<menus::NeedEnergyScreen>());
    EXPECT_TRUE(At<engine::Button>(energy, "Panel/Watch").Interactable());
    EXPECT_EQ(AnalyticsCount("WatchAd"), 0);
    EXPECT_EQ(Service<services::EnergyService>().State().Count, countBefore);
}

TEST_F(DialogsOverMainMenuTest, ANewPuzzleIsPaidForFromTheEnergyService) {
    Launch();
    EXPECT_TRUE(Service<menus::IPuzzleLauncher>().TrySpendEnergy());
    EXPECT_EQ(Service<services::EnergyService>().State().Count, 15) << "a full store less one puzzle";
    EXPECT_NE(Data.Store().GetString("EnergyState").find("\"Count\":15"), std::string::npos)
        << Data.Store().GetString("EnergyState");
}

TEST_F(DialogsOverMainMenuTest, ARefusedNewPuzzleShowsTheNeedEnergyForm) {
    Launch();
    Service<menus::IPuzzleLauncher>().ShowNeedEnergy();
    _touch->RunFrames(1);
    EXPECT_TRUE(IsUp<menus::NeedEnergyScreen>());
    EXPECT_TRUE(Screens().GetScreen<menus::NeedEnergyScreen>().NeedEnergyForm());
    EXPECT_EQ(AnalyticsCount("NeedEnergy"), 1);
}

TEST_F(DialogsOverMainMenuTest, ArgumentTextsFollowALanguageChange) {
    Launch();
    auto& energy = Screens().GetScreen<menus::NeedEnergyScreen>();
    energy.Show(true);
    _touch->RunFrames(1);
    Service<core::LocalizationService>().SetLocalization(core::Language::German);
    _touch->RunFrames(1);
    Shot("dialog-energy-need-german.png");
    EXPECT_EQ(TextAt(energy, "Panel/NeedEnergy/Cost").GetText(), "Ein neues Puzzle kostet 5 Energie.");
    EXPECT_EQ(TextAt(energy, "Panel/Energy/Count").GetText(), "20/20");
}

TEST_F(DialogsOverMainMenuTest, SettingsSlidersAreStoredAtOnceAndShownAgain) {
    Launch();
    auto& settings = Screens().ShowOverlay<menus::SettingsScreen>();
    _touch->RunFrames(1);
    Shot("dialog-settings-first.png");
    auto& sound = SliderAt(settings, "Panel/Sounds/Slider");
    auto& music = SliderAt(settings, "Panel/Music/Slider");
    EXPECT_FLOAT_EQ(sound.Value(), 1.0f);
    EXPECT_FLOAT_EQ(music.Value(), 1.0f);

    // A tap on the track at a quarter, a drag of the music handle to the left end.
    Tap(OnScreen(RectAt(settings, "Panel/Sounds/Slider"), {0.25f, 0.5f}));
    EXPECT_NEAR(sound.Value(), 0.25f, 0.02f);
    EXPECT_NEAR(Service<services::SoundService>().SoundValue(), sound.Value(), 1e-6f) << "stored at once";
    const engine::Vector2 handle = OnScreen(RectAt(settings, "Panel/Music/Slider/Area/Handle"));
    _touch->Drag(handle, OnScreen(RectAt(settings, "Panel/Music/Slider"), {-0.2f, 0.5f}), 6);
    _touch->RunFrames(1);
    EXPECT_FLOAT_EQ(music.Value(), 0.0f);
    EXPECT_FLOAT_EQ(Service<services::SoundService>().MusicValue(), 0.0f);
    const float storedSound = sound.Value();
    Shot("dialog-settings-moved.png");

    // A tap on the panel itself keeps it; a tap around it closes it like back.
    Tap(OnScreen(RectAt(settings, "Panel"), {0.5f, 0.9f}));
    EXPECT_TRUE(IsUp<menus::SettingsScreen>());
    Tap(engine::Vector2{Width * 0.05f, Height * 0.5f});
    EXPECT_FALSE(IsUp<menus::SettingsScreen>());

    // Shown again in the same run, and in the next one: the stored values.
    sound.SetValueWithoutNotify(1.0f);
    Screens().ShowOverlay<menus::SettingsScreen>();
    EXPECT_FLOAT_EQ(sound.Value(), storedSound);
    Tap(settings, "Panel/Close");
    EXPECT_FALSE(IsUp<menus::SettingsScreen>());
    Screens().ShowOverlay<menus::SettingsScreen>();
    _touch->PressBack();
    _touch->RunFrames(1);
    EXPECT_FALSE(IsUp<menus::SettingsScreen>()) << "back closes it too";

    Launch();
    auto& again = Screens().ShowOverlay<menus::SettingsScreen>();
    _touch->RunFrames(1);
    Shot("dialog-settings-next-launch.png");
    EXPECT_FLOAT_EQ(SliderAt(again, "Panel/Sounds/Slider").Value(), storedSound);
    EXPECT_FLOAT_EQ(SliderAt(again, "Panel/Music/Slider").Value(), 0.0f);
}

TEST_F(DialogsOverMainMenuTest, RatePromptIsOfferedOnceARunAndNeverAfterRating) {
    Launch();
    EXPECT_TRUE(Service<services::RateService>().CanBeShow());
    auto& rate = Screens().ShowOverlay<menus::RateScreen>();
    _touch->RunFrames(1);
    Shot("dialog-rate.png");
    EXPECT_FALSE(Service<services::RateService>().CanBeShow()) << "shown once this run";
    Tap(rate, "Panel/Later");
    EXPECT_FALSE(IsUp<menus::RateScreen>());
    EXPECT_FALSE(Service<services::RateService>().CanBeShow()) << "later is not a new offer this run";

    // The next run offers it again; rating stores it, opens the store page and closes.
    Launch();
    EXPECT_TRUE(Service<services::RateService>().CanBeShow());
    auto& next = Screens().ShowOverlay<menus::RateScreen>();
    _touch->RunFrames(1);
    Tap(next, "Panel/Rate");
    EXPECT_FALSE(IsUp<menus::RateScreen>());
    EXPECT_EQ(Data.Store().GetString("Rated"), "{\"Rated\":true}");
    EXPECT_EQ(OpenedLinks(1), std::vector<std::string>{"market://details?id=" +
                                                       engine::Settings::ApplicationIdentifier()});

    // Never again, in any later run.
    Launch();
    EXPECT_FALSE(Service<services::RateService>().CanBeShow());
}

// Every text of the three dialogs, in each of the ten languages, fits the box the template gives
// it: one line within its width and height, a wrapped text within its height. Russian, German and Japanese,
// the longest and the tallest, are saved as screenshots too.
TEST_F(DialogsOverMainMenuTest, EveryTextFitsItsBoxInEveryLanguage) {
    for (int language = 1; language <= 10; ++language) {
        _host.reset();
        Data.Store().SetInt("Language", language);
        Launch();
        const std::string tag = std::to_string(language);
        auto& energy = Screens().GetScreen<menus::NeedEnergyScreen>();
        for (bool need : {true, false}) {
            energy.Show(need);
            _touch->RunFrames(1);
            ExpectTextsFit(energy, tag);
            if (language == 7 || language == 4 || language == 8) {
                Shot("dialog-energy-" + std::string(need ? "need" : "add") + "-language-" + tag + ".png");
            }
            Screens().HideOverlay<menus::NeedEnergyScreen>();
        }
        auto& settings = Screens().ShowOverlay<menus::SettingsScreen>();
        _touch->RunFrames(1);
        ExpectTextsFit(settings, tag);
        if (language == 7 || language == 4 || language == 8) {
            Shot("dialog-settings-language-" + tag + ".png");
        }
        Screens().HideOverlay<menus::SettingsScreen>();
        auto& rate = Screens().ShowOverlay<menus::RateScreen>();
        _touch->RunFrames(1);
        ExpectTextsFit(rate, tag);
        if (language == 7 || language == 4 || language == 8) {
            Shot("dialog-rate-language-" + tag + ".png");
        }
        _host.reset();
    }
}

TEST_F(DialogsOverMainMenuTest, RatePromptClosesFromItsCloseButton) {
    Launch();
    auto& rate = Screens().ShowOverlay<menus::RateScreen>();
    _touch->RunFrames(1);
    Tap(rate, "Panel/Close");
    EXPECT_FALSE(IsUp<menus::RateScreen>());
    Screens().ShowOverlay<menus::RateScreen>();
    _touch->PressBack();
    _touch->RunFrames(1);
    EXPECT_FALSE(IsUp<menus::RateScreen>()) << "back closes it too, and only it";
    EXPECT_TRUE(Screens().CurrentScreen()->Object().ActiveSelf());
    EXPECT_EQ(Data.Store().GetString("Rated"), "");
}
