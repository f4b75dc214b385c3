// Every text of the menu screens fits its box in each of the ten languages: the screens are made
// from their templates in each language (their texts localized as they are made), the category
// buttons bound to the game's categories, and the piece count of the largest puzzle measured in
// the box that shows it. A text that does not wrap must be no wider than its box; one that wraps
// no taller.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/localization/Language.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/LocalizeFormatText.h"
#include "core/views/ViewFill.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneTemplate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/levels/CategoryViewModel.h"
#include "tests/menus/MenuScreensFixture.h"

using namespace tessera;

namespace {

class MenuTextsFitTest : public menus::test::MenuScreensFixture {
protected:
    MenuTextsFitTest()
        : MenuScreensFixture({{"Nature", 1}, {"Landscapes", 1}, {"Art", 1}, {"Abstract", 1}}) {}

    engine::SceneObject& Make(const char* path) {
        return engine::SceneTemplate::Instantiate(path, &Canvas().GetTransform());
    }

    engine::SceneObject& Canvas() { return Container().Resolve<core::UiService>()->MainCanvas()->Object(); }

    // What overflows under the object, as "object: text (size vs box)" lines.
    void CollectOverflows(engine::Transform& root, const std::string& where, std::vector<std::string>& out) {
        if (auto* text = root.Object().GetComponent<engine::Text>();
            text != nullptr && !text->GetText().empty()) {
            const engine::Vector2 box = text->Rect().Size();
            const engine::Vector2 needed = text->PreferredSize();
            ++Measured;
            WidestShare = std::max(WidestShare, needed.x / std::max(box.x, 1.0f));
            const bool overflows = text->Wrap() ? needed.y > box.y + 0.5f : needed.x > box.x + 0.5f;
            if (overflows) {
                out.push_back(where + "/" + root.Object().Name + ": \"" + text->GetText() + "\" needs " +
                              std::to_string(needed.x) + "x" + std::to_string(needed.y) + ", has " +
                              std::to_string(box.x) + "x" + std::to_string(box.y));
            }
        }
        for (int i = 0; i < root.ChildCount(); ++i) {
            CollectOverflows(*root.GetChild(i), where + "/" + root.Object().Name, out);
        }
    }

    int Measured = 0;
    float WidestShare = 0.0f;  // the largest width needed, as a share of its box
};

}  // namespace

TEST_F(MenuTextsFitTest, NoMenuTextOverflowsItsBoxInAnyLanguage) {
    auto& localization = *Container().Resolve<core::LocalizationService>();
    const std::vector<core::Language> languages{core::Language::English, core::Language::French,
                                                core::Language::Italian, core::Language::German,
                                                core::Language::Spanish, core::Language::ChineseSimplified,
                                                core::Language::Russian, core::Language::Japanese,
                                                core::Language::Polish,  core::Language::Turkish};
    std::vector<std::string> overflows;
    for (const core::Language language : languages) {
        localization.SetLocalization(language);
        const std::string tag = "language " + std::to_string(static_cast<int>(language));
        for (const char* path :
             {"Blueprints/Screens/MainMenu/MainMenuScreen", "Blueprints/Screens/Levels/LevelsScreen",
              "Blueprints/Screens/LevelPlay/LevelPlayScreen",
              "Blueprints/Screens/QuitConfirm/QuitConfirmScreen", "Blueprints/Screens/MainGallery/MainGalleryScreen",
              "Blueprints/Screens/Gallery/GalleryScreen", "Blueprints/Screens/Credits/CreditsScreen",
              "Blueprints/Screens/Settings/SettingsScreen",
              "Blueprints/Screens/NeedInternetConnection/NeedInternetConnectionNotifyer",
              "Blueprints/Screens/ProgressNotSaved/ProgressNotSavedNotice"}) {
            engine::SceneObject& screen = Make(path);
            screen.SetActive(true);
            if (std::string(path).ends_with("LevelPlayScreen")) {
                // The widest count: the largest puzzle of the game (12x9).
                for (const char* choice : {"EasyChoice", "MediumChoice", "HardChoice"}) {
                    for (const char* count : {"Count", "Highlight/Count"}) {
                        const std::string at = std::string("Panel/") + choice + "/" + count;
                        screen.GetTransform().Find(at)->Object().GetComponent<engine::Text>()->SetText(
                            localization.GetPluralLocalization("PieceCount", 108));
                    }
                }
            }
            if (std::string(path).ends_with("MainGalleryScreen")) {
                // The widest count: every picture of a large game finished.
                screen.GetTransform().Find("Header/Progress")->Object().GetComponent<core::LocalizeFormatText>()->SetArguments(
                    {"128", "128"});
            }
            if (std::string(path).ends_with("/GalleryScreen")) {
                // The detail view's title with the longest category name.
                screen.GetTransform().Find("Header/Title")->Object().GetComponent<core::LocalizeFormatText>()->SetArguments(
                    {localization.GetLocalization("CategoryLandscapes"), "32", "32"});
            }
            CollectOverflows(screen.GetTransform(), tag, overflows);
            screen.SetActive(false);
        }
        for (levels::CategoryModel* category : Levels().CategoryModels()) {
            engine::SceneObject& button = Make("Blueprints/Views/Levels/CategoryView");
            auto* view = button.GetComponent<menus::CategoryViewModel>();
            ASSERT_NE(view, nullptr);
            core::FillAndInitialize(Container(), *view);
            view->SetModel(category);
            CollectOverflows(button.GetTransform(), tag, overflows);
            button.SetActive(false);
        }
    }
    std::string all;
    for (const std::string& line : overflows) {
        all += "  " + line + "\n";
    }
    EXPECT_TRUE(overflows.empty()) << all;
    // The check measured real texts: every screen's texts in every language, some near their box.
    EXPECT_GE(Measured, 10 * 20);
    EXPECT_GT(WidestShare, 0.5f);
}
