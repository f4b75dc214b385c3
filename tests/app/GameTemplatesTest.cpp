// Every template the game ships is read against the game's own component types, made by the same
// function the game host calls: a component class that no library registers, a type name that
// matches nothing or a field a class does not declare fails here, naming the template, rather than
// at run time on a player's machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/GameHost.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/SceneTemplate.h"
#include "engine/ui/StyleSheet.h"

namespace tessera::app::test {

namespace {

const std::filesystem::path kResources = std::filesystem::path(TESSERA_SOURCE_DIR) / "resources";

// Resource paths ("Blueprints/Scenes/Boot/BootScene") of every template under resources/Blueprints.
// resources/Tests is left out: its templates name test-only components on purpose.
std::vector<std::string> GameTemplatePaths() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kResources / "Blueprints")) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            paths.push_back(entry.path().lexically_relative(kResources).replace_extension().generic_string());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

class GameTemplatesTest : public ::testing::TestWithParam<std::string> {
protected:
    GameTemplatesTest() {
        engine::Resources::SetRoots({kResources});
        GameHost::RegisterGameComponents(types);
    }
    ~GameTemplatesTest() override { engine::Resources::SetRoots({}); }

    engine::ComponentTypeRegistry types;
};

TEST(GameTemplatesListTest, BlueprintsFolderHoldsTheBootScene) {
    const auto paths = GameTemplatePaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "Blueprints/Scenes/Boot/BootScene"), paths.end());
}

// Reading a template resolves each component type, checks each field name against the class's
// field list and reads each value once (kinds, enum names, paths inside the template).
TEST_P(GameTemplatesTest, EveryComponentTypeAndFieldResolvesInTheGamesRegistry) {
    try {
        EXPECT_NE(engine::SceneTemplate::LoadResource(GetParam()), nullptr);
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
}

// The style names a template gives its objects, with the object's name for messages.
void CollectStyleNames(const nlohmann::json& node, std::vector<std::pair<std::string, std::string>>& out) {
    for (const auto& component : node.value("components", nlohmann::json::array())) {
        if (component.value("type", "") == "Styled" && component.contains("fields")) {
            out.emplace_back(node.value("name", "?"), component["fields"].value("Style", ""));
        }
    }
    for (const auto& child : node.value("children", nlohmann::json::array())) {
        CollectStyleNames(child, out);
    }
}

// Every style a template names is in the shared sheet, so a misspelt one fails here.
TEST_P(GameTemplatesTest, EveryStyleNamedIsInTheInterfaceStyleSheet) {
    const auto text = engine::Resources::TryLoadText(engine::StyleSheet::DefaultPath);
    ASSERT_TRUE(text.has_value());
    const auto sheet = engine::StyleSheet::Parse(std::string(engine::StyleSheet::DefaultPath),
                                                 nlohmann::json::parse(*text));
    std::ifstream file(kResources / (GetParam() + ".json"));
    std::vector<std::pair<std::string, std::string>> styles;
    CollectStyleNames(nlohmann::json::parse(file), styles);
    for (const auto& [object, style] : styles) {
        EXPECT_TRUE(sheet->Contains(style)) << GetParam() << ": " << object << " names the style \"" << style
                                            << "\", which " << sheet->Path() << " lacks";
    }
}

std::string TestNameOf(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Blueprints, GameTemplatesTest, ::testing::ValuesIn(GameTemplatePaths()), TestNameOf);

}  // namespace
}  // namespace tessera::app::test
