// The category button pictures: every category of the game's design data has one, so the plain
// button a missing picture falls back to never hides a missing asset; a category the table lacks
// is logged and drawn as a plain button while the other buttons keep their pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/balance/PuzzleBalance.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/ResourceCache.h"
#include "engine/ui/Image.h"
#include "menus/levels/CategoryButtonImages.h"
#include "menus/levels/LevelsScreen.h"
#include "tests/menus/MenuScreensFixture.h"

using namespace tessera;
using menus::CategoryButtonImages;

TEST(CategoryButtonImagesTest, EveryCategoryOfTheDesignDataHasItsPicture) {
    // The roots are static, shared by the whole process, and must be set before the cache loads
    // anything. The test empties them again at its end so that later tests do not find these
    // directories.
    engine::Resources::SetRoots(
        {TESSERA_GENERATED_RESOURCES_DIR, std::filesystem::path(TESSERA_SOURCE_DIR) / "resources"});
    engine::ResourceCache cache;
    core::PuzzleBalance balance;
    balance.Initialize();
    ASSERT_TRUE(balance.Category.has_value());
    const auto images = cache.Load<CategoryButtonImages>("Configs/CategoryButtonImages");
    // Goes through the design data and not the picture table, so a category added without a
    // picture fails here under its own name.
    for (const core::CategoryDef& category : *balance.Category) {
        const engine::Sprite& sprite = images->GetDefault(category.Category);
        // Has to stop the test, because the next line reads the texture's width.
        ASSERT_NE(sprite.GetTexture(), nullptr) << category.Category;
        EXPECT_GT(sprite.GetTexture()->Width(), 0) << category.Category;
    }
    engine::Resources::SetRoots({});
}

TEST(CategoryButtonImagesTest, LookupIsExactAndAMissingCategoryIsNamed) {
    engine::Resources::SetRoots(
        {TESSERA_GENERATED_RESOURCES_DIR, std::filesystem::path(TESSERA_SOURCE_DIR) / "resources"});
    engine::ResourceCache cache;
    const auto images = cache.Load<CategoryButtonImages>("Configs/CategoryButtonImages");
    EXPECT_NE(images->Find("Nature"), nullptr);
    // Find answers a missing name with null, and a difference in case is enough to miss.
    EXPECT_EQ(images->Find("nature"), nullptr);
    try {
        // GetDefault throws where Find returns null. The error is caught by hand, not with
        // EXPECT_THROW, because its text must name the category.
        images->GetDefault("Space");
        // Reached only when nothing was thrown; without it the test would pass in that case.
        ADD_FAILURE() << "no error";
    } catch (const engine::KeyNotFoundError& error) {
        EXPECT_NE(std::string(error.what()).find("\"Space\""), std::string::npos) << error.what();
    }
    engine::Resources::SetRoots({});
}

namespace {
class UnknownCategoryTest : public menus::test::MenuScreensFixture {
protected:
    // Nature has a picture in the table and Space has none, so one screen shows both cases.
    UnknownCategoryTest() : MenuScreensFixture({{"Nature", 2}, {"Space", 2}}) {}
};
}  // namespace

TEST_F(UnknownCategoryTest, CategoryWithoutAPictureIsLoggedAndShownAsAPlainButton) {
    menus::MainScene& scene = ShowMainScene();
    // Capturing starts once the main scene is up, so the error count below covers opening the
    // levels screen and not the start of the scene.
    engine::LogCapture log;
    Current<menus::MainMenuScreen>(scene)->OnPlayClick();
    auto* screen = Current<menus::LevelsScreen>(scene);
    // Stops here if the click did not lead to the levels screen, as everything below reads from
    // it.
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Categories().Count(), 2);
    EXPECT_NE(screen->Categories()[0]->Image->GetSprite(), nullptr);
    // The button for Space still exists but has no sprite, while its neighbour keeps its own.
    EXPECT_EQ(screen->Categories()[1]->Image->GetSprite(), nullptr);
    // Exactly one error: the missing picture is reported once, and Nature adds none.
    ASSERT_EQ(log.ErrorCount(), 1);
    EXPECT_NE(log.Errors()[0].find("\"Space\""), std::string::npos) << log.Errors()[0];
    // Runs a frame after the error, to show that the screen still updates and lists its levels.
    Loop.RunFrame();
    EXPECT_EQ(screen->Levels().Count(), 2) << "the screen goes on working";
}
