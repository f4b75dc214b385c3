// The connection notice: hidden at start, shown for its duration of game time, and a new failure
// while it is up restarts its time.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "core/CoreComponents.h"
#include "core/di/AppKernel.h"
#include "core/localization/LocalizationService.h"
#include "core/save/GameSaveService.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneTemplate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EngineComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/MenuComponents.h"
#include "menus/NeedInternetConnectionNotifyer.h"
#include "menus/NoConnectionIcon.h"
#include "tests/support/ScratchDataDirectory.h"
#include "tests/support/TestLoop.h"

using namespace tessera;
using tessera::menus::NeedInternetConnectionNotifyer;

namespace {

// Works on a bare notice built in code, without its template. Steps of 0.1 s make the 3 s display
// last about thirty frames.
class NeedInternetConnectionNotifyerTest : public testing::Test {
protected:
    NeedInternetConnectionNotifyerTest() : loop(tests::FixedSteps(0.1f)) {
        scene.Attach(loop);
        notice = &scene.CreateObject("NeedInternetConnection").AddComponent<NeedInternetConnectionNotifyer>();
        notice->SetShowDuration(3.0f);
    }

    // Runs frames until this much game time has passed since the test began.
    void RunUntil(double seconds) { tests::RunGameSeconds(loop, start + seconds - engine::Time::GameTime()); }

    // Declared before the scene, so it is destroyed after the scene that is attached to it.
    engine::MainLoop loop;
    engine::Scene scene;
    NeedInternetConnectionNotifyer* notice = nullptr;
    // Game time at which the test's clock begins. A test sets it just before the first Show, and
    // RunUntil counts from it, so it must be set before RunUntil is called.
    double start = 0.0;
};

}  // namespace

TEST_F(NeedInternetConnectionNotifyerTest, HiddenFromTheStart) {
    // No frame has run yet, so the notice must already be hidden when the fixture's setup ends.
    EXPECT_FALSE(notice->Object().ActiveSelf());
}

TEST_F(NeedInternetConnectionNotifyerTest, ShowsForItsDurationThenHides) {
    loop.RunFrame();
    // No frame runs between this line and Show, so the test's clock and the display begin at the
    // same game time.
    start = engine::Time::GameTime();
    notice->Show();
    EXPECT_TRUE(notice->IsShown());
    // The checks at 2.9 and 3.2 lie on either side of the 3.0 s limit, at least one 0.1 s step
    // away from it, so rounding in the summed steps does not decide the result.
    RunUntil(2.9);
    EXPECT_TRUE(notice->IsShown());
    RunUntil(3.2);
    EXPECT_FALSE(notice->IsShown());
}

TEST_F(NeedInternetConnectionNotifyerTest, SecondFailureOneSecondLaterKeepsItUpUntilThreeSecondsAfterIt) {
    loop.RunFrame();
    start = engine::Time::GameTime();
    notice->Show();
    RunUntil(1.0);
    // Shown again at 1.0, the notice should now end at 1.0 + 3.0 = 4.0 instead of 3.0. The checks
    // at 3.5 and 3.9 fall after the old end and before the new one, and 4.2 falls after both.
    notice->Show();
    RunUntil(3.5);  // the first display's time is over, but it was taken over
    EXPECT_TRUE(notice->IsShown());
    RunUntil(3.9);
    EXPECT_TRUE(notice->IsShown());
    RunUntil(4.2);
    EXPECT_FALSE(notice->IsShown());
}

// The notice's look from its template: a panel with the struck-through signal icon, the title
// and the line under it in the player's language, hidden until a download fails.
namespace {

// Gives the localization service two entries. The German texts differ from the English ones, so
// finding them on screen proves that the language was applied.
class NoticeWords : public core::ILocalizationDataProvider {
public:
    NoticeWords() {
        for (const auto& [id, english, german] :
             {std::tuple{"NoConnectionTitle", "No internet connection", "Keine Internetverbindung"},
              std::tuple{"NoConnectionText", "Pictures will download when you are back online.",
                         "Bilder folgen."}}) {
            core::LocalizationDef def;
            def.Id = id;
            def.English = english;
            def.German = german;
            List.push_back(def);
        }
    }
    std::vector<core::LocalizationDef> List;
    // Hands out a pointer to its own list, so this object must outlive the services that read it.
    const std::vector<core::LocalizationDef>* Localization() const override { return &List; }
};

// A missing child or text component gives a marker string, so the comparison fails with a readable
// message and no null is followed.
std::string TextOf(const engine::SceneObject& root, const char* child) {
    const engine::Transform* found = root.GetTransform().Find(child);
    const engine::Text* text = found != nullptr ? found->Object().GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->GetText() : std::string("(no text)");
}

}  // namespace

TEST(NeedInternetConnectionNoticeLookTest, TemplateShowsIconAndLocalizedTextsOnlyWhileShown) {
    engine::Resources::SetRoots({std::filesystem::path(TESSERA_SOURCE_DIR) / "resources"});
    engine::MainLoop loop(tests::FixedSteps(0.1f));
    engine::ComponentTypeRegistry types;
    // The template is built from registered component types, so all three modules must register
    // theirs before Instantiate.
    engine::RegisterComponents(types);
    core::RegisterComponents(types);
    menus::RegisterComponents(types);
    engine::ResourceCache cache;
    engine::Scene scene;
    scene.Attach(loop, &cache);
    auto kernel = core::AppKernel::Create();
    tests::ScratchDataDirectory data;
    // Stored before the save and localization services are set up, so that they start with this
    // language.
    data.Store().SetInt("Language", 4);  // German
    NoticeWords words;
    kernel->Container().Bind<core::ILocalizationDataProvider>(&words, false);
    kernel->Container().BindSingle<core::GameSaveService>();
    kernel->Container().BindSingle<core::LocalizationService>();
    kernel->Container().Initialize<core::LocalizationService>();
    engine::SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<engine::RectTransform>();
    canvasObject.AddComponent<engine::Canvas>();

    // Capturing starts just before the template is built, so the errors counted below come from
    // that step.
    engine::LogCapture log;
    engine::SceneObject& root = engine::SceneTemplate::Instantiate(
        "Blueprints/Screens/NeedInternetConnection/NeedInternetConnectionNotifyer",
        &canvasObject.GetTransform());
    auto* notice = root.GetComponent<NeedInternetConnectionNotifyer>();
    ASSERT_NE(notice, nullptr);
    // The first error is read only if there is one, since the list is empty when the check passes.
    EXPECT_EQ(log.ErrorCount(), 0) << (log.ErrorCount() ? log.Errors()[0] : "");
    EXPECT_FALSE(root.ActiveSelf());
    // Nothing here calls SetShowDuration, so unlike in the fixture above this value does not come
    // from the test.
    EXPECT_EQ(notice->ShowDuration(), 3.0f);
    EXPECT_EQ(TextOf(root, "Title"), "Keine Internetverbindung");
    EXPECT_EQ(TextOf(root, "Text"), "Bilder folgen.");
    const engine::Transform* icon = root.GetTransform().Find("Icon");
    ASSERT_NE(icon, nullptr);
    const auto* iconImage = icon->Object().GetComponent<engine::Image>();
    ASSERT_NE(iconImage, nullptr);
    ASSERT_NE(iconImage->GetSprite(), nullptr);
    // The sprite could hold any picture; the matching width ties it to NoConnectionIcon.
    EXPECT_EQ(iconImage->GetSprite()->GetTexture()->Width(), menus::NoConnectionIcon::Size);

    notice->Show();
    // Checks the whole parent chain, because a notice that is active under an inactive canvas
    // would not be seen.
    EXPECT_TRUE(root.ActiveInHierarchy());
    // Disposed by hand because the words and the data directory are declared after the kernel and
    // would be destroyed before it.
    kernel->Dispose();
    // The roots are shared by the whole process, so they are emptied again for the tests that
    // follow.
    engine::Resources::SetRoots({});
}
