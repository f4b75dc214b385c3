/*
 * Pins down how a class name becomes a template path: the base folder, a folder named after the
 * class without its kind's word, then the full class name.
 */
#include <gtest/gtest.h>

#include "core/scenes/SceneManager.h"
#include "core/scenes/ScreenManager.h"
#include "core/scenes/TemplatePath.h"

namespace tessera::core::test {

// The base folders come from the managers' own constants, so changing one of them fails here until
// the expected paths are changed too.
TEST(TemplatePathTest, FolderIsTheNameWithoutTheKindsWord) {
    EXPECT_EQ(TemplatePath(SceneManager::SceneResourcePath, "MainScene", "Scene"),
              "Blueprints/Scenes/Main/MainScene");
    EXPECT_EQ(TemplatePath(SceneManager::SceneResourcePath, "PuzzleScene", "Scene"),
              "Blueprints/Scenes/Puzzle/PuzzleScene");
    EXPECT_EQ(TemplatePath(ScreenManager::ScreenResourcePath, "MainMenuScreen", "Screen"),
              "Blueprints/Screens/MainMenu/MainMenuScreen");
    EXPECT_EQ(TemplatePath(ScreenManager::ScreenResourcePath, "NeedEnergyScreen", "Screen"),
              "Blueprints/Screens/NeedEnergy/NeedEnergyScreen");
    // Every occurrence goes, not just the last one.
    EXPECT_EQ(TemplatePath(ScreenManager::ScreenResourcePath, "ScreenshotScreen", "Screen"),
              "Blueprints/Screens/shot/ScreenshotScreen");
}

}  // namespace tessera::core::test
