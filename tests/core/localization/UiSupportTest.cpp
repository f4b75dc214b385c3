/*
 * Runs the canvas sizing, picture cropping and localized text components on copies of scene
 * templates. The shared fixture builds a scene with one canvas, a kernel and a UiService that is
 * bound but not yet initialized, and the tests make their template copies under that canvas. The
 * sizing and cropping tests call UiService::Initialize before they make a copy. The text tests
 * store a language number, bind the word table and the services, initialize LocalizationService
 * and only then make the copy. Scene frames are run by hand, so a test decides when a component
 * reacts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/CoreComponents.h"
#include "core/di/AppKernel.h"
#include "core/localization/ImageRatioKeeper.h"
#include "core/localization/LocalizeFormatText.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/UiService.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTemplate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EngineComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/ScratchDataDirectory.h"

namespace tessera::core::test {

using ::testing::HasSubstr;

class UiSupportTest : public ::testing::Test {
protected:
    UiSupportTest() {
        // Both sets of types are registered before any template is copied, as the copies are
        // expected to carry engine components such as Image and core ones such as
        // ImageRatioKeeper.
        engine::RegisterComponents(componentTypes);
        core::RegisterComponents(componentTypes);
        engine::Resources::SetRoots({std::filesystem::path(TESSERA_SOURCE_DIR) / "resources"});
        kernel = AppKernel::Create();
        engine::SceneObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<engine::RectTransform>();
        canvas = &canvasObject.AddComponent<engine::Canvas>();
        // Only the canvas is handed over here. Initialize is left to the tests, since one of them
        // checks the state before it and others set the screen size first.
        ui.Set(nullptr, canvas);
        kernel->Container().Bind<UiService>(&ui, false);
    }
    ~UiSupportTest() override {
        // Disposing in the destructor body happens while the members still exist. Members are
        // destroyed in reverse order of declaration, so ui, which the container was given by
        // address, would otherwise be gone before the kernel.
        kernel->Dispose();
        // The roots are set through a static call and not on the fixture, so they are emptied here
        // to keep them from reaching later tests in the same process.
        engine::Resources::SetRoots({});
    }

    // Makes the copy a child of the canvas, which gives the components on it a canvas above them.
    engine::SceneObject& Make(const char* path) {
        return engine::SceneTemplate::Instantiate(path, &canvas->GetTransform());
    }

    // These two are declared ahead of the scene and so are destroyed after it.
    engine::ComponentTypeRegistry componentTypes;
    engine::ResourceCache cache;
    engine::Scene scene;
    std::shared_ptr<AppKernel> kernel;
    // Points at the component owned by the scene object; the fixture does not own it.
    engine::Canvas* canvas = nullptr;
    UiService ui;
};

TEST_F(UiSupportTest, UiServiceTakesTheMainCanvasRectangle) {
    // The rectangle is null until Initialize takes it from the canvas, and Initialize throws when
    // no canvas was set, as the second service shows.
    EXPECT_EQ(ui.MainCanvasRectangle(), nullptr);
    ui.Initialize();
    EXPECT_EQ(ui.MainCanvasRectangle(), &canvas->Rect());
    UiService empty;
    EXPECT_THROW(empty.Initialize(), engine::MissingObjectError);
}

TEST_F(UiSupportTest, UiSizerTakesAShareOfTheCanvasWidthKeepingItsAspect) {
    canvas->SetScreenSize(1080, 1080);  // a square window: the canvas is 1080 wide
    ui.Initialize();
    ASSERT_FLOAT_EQ(ui.MainCanvasRectangle()->Width(), 1080.0f);

    auto* rect = engine::RectTransform::Of(Make("Tests/UiSupport/Sized"));
    ASSERT_NE(rect, nullptr);
    // Half of the 1080 wide canvas is 540, and the 4:1 shape gives a height of 540 / 4 = 135.
    EXPECT_FLOAT_EQ(rect->Width(), 540.0f);
    EXPECT_FLOAT_EQ(rect->Height(), 135.0f);
}

TEST_F(UiSupportTest, UiSizerFollowsTheWideDesignCanvas) {
    canvas->SetScreenSize(1920, 1080);
    ui.Initialize();
    auto* rect = engine::RectTransform::Of(Make("Tests/UiSupport/Sized"));
    ASSERT_NE(rect, nullptr);
    // The same template on a 1920 wide canvas: 1920 / 2 = 960 and 960 / 4 = 240, so the share and
    // the shape hold while the size follows the canvas.
    EXPECT_FLOAT_EQ(rect->Width(), 960.0f);
    EXPECT_FLOAT_EQ(rect->Height(), 240.0f);
}

// Tiling holds the share of the sprite shown along x and y, and Offset holds where that share
// begins, both as fractions of the sprite. The last two vector components stay 0.
struct CropCase {
    float SpriteWidth, SpriteHeight;
    engine::Vector4 Tiling, Offset;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one from UiSupportTest.
class ImageRatioKeeperTest : public UiSupportTest, public ::testing::WithParamInterface<CropCase> {};

TEST_P(ImageRatioKeeperTest, SquareFrameCropsThePictureEquallyOnBothSides) {
    ui.Initialize();
    engine::SceneObject& picture = Make("Tests/UiSupport/Picture");
    engine::SceneObject& other = Make("Tests/UiSupport/Picture");
    auto* image = picture.GetComponent<engine::Image>();
    auto* otherImage = other.GetComponent<engine::Image>();
    auto* otherKeeper = other.GetComponent<core::ImageRatioKeeper>();
    ASSERT_TRUE(image != nullptr && otherImage != nullptr && otherKeeper != nullptr);
    // Switched off before the first frames run, so this picture keeps its starting values and
    // shows whether the crop leaked through a shared material.
    otherKeeper->SetEnabled(false);
    engine::Sprite sprite(nullptr, {0.0f, 0.0f, GetParam().SpriteWidth, GetParam().SpriteHeight});
    image->SetSprite(&sprite);
    otherImage->SetSprite(&sprite);

    // The sprites must be set before this call, because the crop is checked right after it and
    // depends on the sprite's size.
    scene.Components().RunFirstFrames();

    const int tilling = engine::Shader::PropertyToId("_Tilling");
    const int offset = engine::Shader::PropertyToId("_Offset");
    EXPECT_EQ(image->GetMaterial().GetVector(tilling), GetParam().Tiling);
    EXPECT_EQ(image->GetMaterial().GetVector(offset), GetParam().Offset);
    // The other picture, made from the same template and material, is untouched.
    EXPECT_NE(otherImage->GetMaterial().GetVector(tilling), GetParam().Tiling);
}

// A 200 by 100 sprite in a square frame shows 100 of its 200 units of width, so x tiling is 0.5.
// The hidden half is split over two sides, which gives an x offset of 0.25. The tall sprite does
// the same along y.
INSTANTIATE_TEST_SUITE_P(Sprites, ImageRatioKeeperTest,
                         ::testing::Values(CropCase{200, 100, {0.5f, 1, 0, 0}, {0.25f, 0, 0, 0}},
                                           CropCase{100, 200, {1, 0.5f, 0, 0}, {0, 0.25f, 0, 0}}));

TEST(ImageRatioKeeperCropTest, WideFrameWithASquarePicture) {
    // The frame's ratio comes first, then the picture's. The full width is shown and 1 / 2 = 0.5
    // of the height, starting at (1 - 0.5) / 2 = 0.25. Equal ratios show the whole picture.
    const auto crop = ImageRatioKeeper::CropFor(2.0f, 1.0f);
    EXPECT_EQ(crop.Tiling, engine::Vector2(1.0f, 0.5f));
    EXPECT_EQ(crop.Offset, engine::Vector2(0.0f, 0.25f));
    const auto same = ImageRatioKeeper::CropFor(1.5f, 1.5f);
    EXPECT_EQ(same.Tiling, engine::Vector2(1.0f, 1.0f));
    EXPECT_EQ(same.Offset, engine::Vector2(0.0f, 0.0f));
}

// A missing child or a child without a Text gives a marker string, so the comparison fails with a
// readable message instead of following a null pointer.
std::string TextOf(const engine::SceneObject& root, const char* child) {
    const engine::Transform* found = root.GetTransform().Find(child);
    const engine::Text* text = found != nullptr ? found->Object().GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->GetText() : std::string("(no text)");
}

// A two-row word table. "Play" has no place to fill, while "Reward" has one that stands after the
// plus sign in each of its three languages.
class Words : public ILocalizationDataProvider {
public:
    Words() {
        LocalizationDef play;
        play.Id = "Play";
        play.English = "Play";
        play.German = "Spielen";
        List.push_back(play);
        LocalizationDef reward;
        reward.Id = "Reward";
        reward.English = "+{0} energy";
        reward.German = "+{0} Energie";
        reward.Japanese = "エネルギー+{0}";
        List.push_back(reward);
    }
    std::vector<LocalizationDef> List;
    // Hands out the address of its own member, so the pointer is good only as long as this object
    // lives.
    const std::vector<LocalizationDef>* Localization() const override { return &List; }
};

TEST_F(UiSupportTest, LocalizeTextReplacesTheKeyAndKeepsAnUnknownOne) {
    tests::ScratchDataDirectory data;
    // Stored before LocalizationService is initialized, which is how the title comes up in German
    // from the start.
    data.Store().SetInt("Language", 4);
    Words words;
    kernel->Container().Bind<ILocalizationDataProvider>(&words, false);
    kernel->Container().BindSingle<GameSaveService>();
    kernel->Container().BindSingle<LocalizationService>();
    kernel->Container().Initialize<LocalizationService>();

    // The capture starts before the copy is made, because the unknown key is reported while the
    // template is being set up.
    engine::LogCapture log;
    engine::SceneObject& title = Make("Tests/UiSupport/Title");

    EXPECT_EQ(TextOf(title, "Known"), "Spielen");
    EXPECT_EQ(TextOf(title, "Unknown"), "NoSuchKey");
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("NoSuchKey"));
    // One missing text does not stop the rest of the copy.
    EXPECT_TRUE(title.ActiveInHierarchy());
}

TEST_F(UiSupportTest, LocalizeFormatTextFillsItsPlacesAndFollowsTheLanguage) {
    tests::ScratchDataDirectory data;
    data.Store().SetInt("Language", 1);
    Words words;
    kernel->Container().Bind<ILocalizationDataProvider>(&words, false);
    kernel->Container().BindSingle<GameSaveService>();
    auto* localization = kernel->Container().BindSingle<LocalizationService>().Object();
    kernel->Container().Initialize<LocalizationService>();

    engine::LogCapture log;
    engine::SceneObject& texts = Make("Tests/UiSupport/Formatted");
    auto* reward = texts.GetTransform().Find("Reward")->Object().GetComponent<LocalizeFormatText>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(TextOf(texts, "Reward"), "+{0} energy") << "no arguments yet: the place shows as written";
    reward->SetArguments({"5"});
    EXPECT_EQ(TextOf(texts, "Reward"), "+5 energy");

    // Changing the language does not touch the shown text by itself; the component picks the
    // change up in its next update.
    localization->SetLocalization(Language::German);
    EXPECT_EQ(TextOf(texts, "Reward"), "+5 energy") << "the change shows from the next frame";
    scene.Components().RunUpdate();
    EXPECT_EQ(TextOf(texts, "Reward"), "+5 Energie");
    localization->SetLocalization(Language::Japanese);
    // SetArguments writes the text at once and in the current language, so the Japanese pattern
    // appears without a frame in between.
    reward->SetArguments({"10"});
    EXPECT_EQ(TextOf(texts, "Reward"), "エネルギー+10");

    // A key the table lacks shows as written, reported once however many frames go by.
    EXPECT_EQ(TextOf(texts, "Unknown"), "NoSuchKey");
    // Two more updates, the second after a language change, must leave the error count at one.
    scene.Components().RunUpdate();
    localization->SetLocalization(Language::English);
    scene.Components().RunUpdate();
    EXPECT_EQ(TextOf(texts, "Unknown"), "NoSuchKey");
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("NoSuchKey"));
}

}  // namespace tessera::core::test
