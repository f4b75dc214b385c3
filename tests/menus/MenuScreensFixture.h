#pragma once
// The main scene's screens over a real kernel: the game's design data with test categories in
// place of its own, the real saved-game store on a scratch directory, the real level service, and
// the real picture pipeline over a storage served from memory. Frames advance a fixed step; the
// screens are made from the game's own templates. Nothing is drawn (the render tests draw).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "content/LevelImageController.h"
#include "content/LevelImageService.h"
#include "core/CoreComponents.h"
#include "core/async/WaitForUpdate.h"
#include "core/balance/PuzzleBalance.h"
#include "core/di/AppKernel.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/UiService.h"
#include "core/save/PuzzleGameSaveService.h"
#include "core/scenes/SceneManager.h"
#include "core/views/SceneObjectManager.h"
#include "core/views/SceneObjectPool.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EngineComponents.h"
#include "engine/ui/RectTransform.h"
#include "levels/LevelService.h"
#include "menus/MenuComponents.h"
#include "menus/energy/IRewardedAdShow.h"
#include "menus/main/MainMenuScreen.h"
#include "menus/main/MainScene.h"
#include "menus/play/IPuzzleLauncher.h"
#include "platform/analytics/Analytics.h"
#include "platform/links/IStoreLinks.h"
#include "platform/s3/ObjectStorageConfigurator.h"
#include "services/EnergyService.h"
#include "services/RateService.h"
#include "services/ServiceComponents.h"
#include "services/SoundService.h"
#include "tests/content/TestPictures.h"
#include "tests/support/ScratchDataDirectory.h"
#include "tests/support/TestLoop.h"

namespace tessera::menus::test {

// The puzzle side as the level play screen sees it: saved puzzles and energy as the test sets
// them, and a record of what was started.
class RecordingPuzzleLauncher : public IPuzzleLauncher {
public:
    bool IsSaved(const levels::LevelModel& level, puzzle::Difficult difficult) const override {
        if (FailIsSaved) {
            throw std::runtime_error("the saved puzzles can't be read");
        }
        return Saved.contains({level.Id(), difficult});
    }
    bool TrySpendEnergy() override {
        if (!EnoughEnergy) {
            return false;
        }
        ++EnergySpent;
        return true;
    }
    void ShowNeedEnergy() override { ++NeedEnergyShown; }
    void StartPuzzle(levels::LevelModel& level, puzzle::Difficult difficult) override {
        Started.emplace_back(level.Id(), difficult);
    }

    std::set<std::pair<std::string, puzzle::Difficult>> Saved;
    bool EnoughEnergy = true;
    bool FailIsSaved = false;
    int EnergySpent = 0;
    int NeedEnergyShown = 0;
    std::vector<std::pair<std::string, puzzle::Difficult>> Started;
};

// The advertising service's direct show, as the energy screen sees it: an ad goes up when asked
// and is over when the test says so.
class ScriptedRewardedAd final : public IRewardedAdShow {
public:
    engine::Task<bool> ShowRewardedAd() override {
        ++Shows;
        Showing = true;
        while (!_finished) {
            co_await core::WaitForUpdate::Instance;
        }
        _finished = false;
        Showing = false;
        co_return _result;
    }
    // Ends the ad on screen: watched to the end (shown) or failed.
    void Finish(bool shown) {
        _finished = true;
        _result = shown;
    }

    int Shows = 0;
    bool Showing = false;

private:
    bool _finished = false;
    bool _result = false;
};

// The store's links as the test sets them, and a record of what was opened.
class RecordingStoreLinks final : public platform::IStoreLinks {
public:
    std::optional<std::string> GamePageLink() const override { return GamePage; }
    std::optional<std::string> OtherGamesLink() const override { return OtherGames; }
    bool OpenGamePage() override {
        ++GamePageOpened;
        return GamePage.has_value();
    }
    bool OpenOtherGames() override {
        ++OtherGamesOpened;
        return OtherGames.has_value();
    }

    std::optional<std::string> GamePage = "market://details?id=org.tessera.test";
    std::optional<std::string> OtherGames = "https://store.example/developer/tessera";
    int GamePageOpened = 0;
    int OtherGamesOpened = 0;
};

// A category of `count` levels named "<category>_<n>", each with its picture in the storage.
struct TestCategory {
    std::string Name;
    int Count = 0;
};

class MenuWorld {
public:
    explicit MenuWorld(std::vector<TestCategory> categories = {{"Nature", 20}, {"Art", 3}})
        : _categories(std::move(categories)),
          _storage({"tessera-content"}, [this]() -> std::unique_ptr<platform::IObjectStorageClient> {
              auto made = std::make_unique<tests::MemoryStorageClient>();
              Storage = made.get();
              return made;
          }) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        // The analytics sink writes into this world's data folder.
        platform::Analytics::SetService(nullptr);
        engine::Resources::SetRoots(
            {TESSERA_GENERATED_RESOURCES_DIR, std::filesystem::path(TESSERA_SOURCE_DIR) / "resources"});
        engine::RegisterComponents(_types);
        core::RegisterComponents(_types);
        menus::RegisterComponents(_types);
        services::RegisterComponents(_types);  // the gallery's voice
        _scene.Attach(Loop, &_cache);
        _kernel = core::AppKernel::Create();
        MakeCanvas();
        BindServices();
    }

    ~MenuWorld() {
        // A download still running on a worker reads the storage, which goes before the loop.
        Loop.Workers().WaitIdle();
        _kernel->Dispose();
        engine::Resources::SetRoots({});
        platform::Analytics::SetService(nullptr);
    }

    // How many times the menus logged this analytics event.
    int AnalyticsCount(const std::string& event) const { return _data.AnalyticsCount(event); }

    core::DiContainer& Container() { return _kernel->Container(); }
    levels::LevelService& Levels() { return *Container().Resolve<levels::LevelService>(); }
    levels::CategoryModel& Category(const std::string& name) { return Levels().GetCategoryModel(name); }

    // Shows the main scene, whose main menu is its first screen.
    MainScene& ShowMainScene() {
        MainScene& scene = Container().Resolve<core::SceneManager>()->ShowScene<MainScene>();
        return scene;
    }
    template <class T>
    T* Current(MainScene& scene) {
        return dynamic_cast<T*>(scene.ScreenManager()->CurrentScreen());
    }

    // Puts every level's picture into the storage (all but the levels named).
    void UploadPictures(const std::vector<std::string>& missing = {}, int width = 64, int height = 48) {
        for (const core::LevelDef& def : *_balance->Levels) {
            if (std::find(missing.begin(), missing.end(), def.Id) == missing.end()) {
                Storage->Put(content::LevelImageService::GetFileId(def), tests::MakeJpeg(width, height));
            }
        }
    }

    int RunUntil(const std::function<bool()>& done) {
        return tests::RunUntil(Loop, done, {.MaxFrames = 600, .WaitForWorkers = true});
    }

    engine::MainLoop Loop{tests::FixedSteps()};
    tests::MemoryStorageClient* Storage = nullptr;

private:
    void MakeCanvas() {
        engine::SceneObject& canvasObject = _scene.CreateObject("Canvas");
        canvasObject.SetLayer("UI");
        canvasObject.AddComponent<engine::RectTransform>();
        auto& canvas = canvasObject.AddComponent<engine::Canvas>();
        _ui.Set(nullptr, &canvas);
    }

    void BindServices() {
        core::DiContainer& container = Container();
        container.Bind<core::UiService>(&_ui, false);
        container.Initialize<core::UiService>();
        _balance = container.BindSingle<core::PuzzleBalance>().Object();
        container.Bind<core::ILocalizationDataProvider>(_balance, false);
        auto saves = container.BindSingle<core::PuzzleGameSaveService>();
        saves.Bind<core::GameSaveService>();
        container.BindStageSingle<core::SceneObjectManager>();
        container.BindSingle<core::SceneObjectPool>();
        container.BindSingle<core::LocalizationService>();
        container.BindSingle<core::SceneManager>();
        container.Initialize<core::PuzzleBalance>();
        ReplaceCategories();
        container.Initialize<core::LocalizationService>();
        container.Bind<platform::ObjectStorageConfigurator>(&_storage, false);
        _storage.ObjectStorageClient();
        container.Bind<content::INeedInternetConnectionNotifyer>(&Notices, false);
        container.BindSingle<levels::LevelService>();
        container.BindSingle<content::LevelImageService>();
        container.Bind<content::LevelImageController>(std::make_unique<content::LevelImageController>(),
                                                      true);
        container.Initialize<levels::LevelService>();
        container.Bind<IPuzzleLauncher>(&Launcher, false);
        // The services the menus' dialogs and buttons serve.
        container.BindSingle<services::RateService>();
        container.Bind<platform::IStoreLinks>(&StoreLinks, false);
        container.BindSingle<services::SoundService>();
        container.BindSingle<services::EnergyService>();
        container.Bind<IRewardedAdShow>(&RewardedAd, false);
        container.Initialize<services::RateService>();
        container.Initialize<services::EnergyService>();
        container.Initialize<services::SoundService>();
    }

    // The game's texts and pieces, with the test's categories and levels.
    void ReplaceCategories() {
        _balance->Category.emplace();
        _balance->Levels.emplace();
        for (const TestCategory& category : _categories) {
            _balance->Category->push_back(core::CategoryDef{category.Name});
            for (int i = 0; i < category.Count; ++i) {
                core::LevelDef def;
                def.Id = category.Name + "_" + std::to_string(i + 1);
                def.Image = def.Id;
                def.Category = category.Name;
                def.Index = i;
                def.SizeX = 4;
                def.SizeY = 3;
                def.SizeXM = 6;
                def.SizeYM = 4;
                def.SizeXH = 8;
                def.SizeYH = 6;
                _balance->Levels->push_back(def);
            }
        }
    }

public:
    tests::CountingNotifyer Notices;
    RecordingPuzzleLauncher Launcher;
    RecordingStoreLinks StoreLinks;
    ScriptedRewardedAd RewardedAd;

private:
    std::vector<TestCategory> _categories;
    tests::ScratchDataDirectory _data;
    engine::ComponentTypeRegistry _types;
    engine::ResourceCache _cache;
    engine::Scene _scene;
    std::shared_ptr<core::AppKernel> _kernel;
    core::UiService _ui;
    core::PuzzleBalance* _balance = nullptr;
    platform::ObjectStorageConfigurator _storage;
};

// The world as a test fixture.
class MenuScreensFixture : public testing::Test, public MenuWorld {
protected:
    explicit MenuScreensFixture(std::vector<TestCategory> categories = {{"Nature", 20}, {"Art", 3}})
        : MenuWorld(std::move(categories)) {}
};

}  // namespace tessera::menus::test
