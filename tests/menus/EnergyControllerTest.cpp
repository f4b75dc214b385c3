// The energy display: what it shows for a reading (full, short of energy, after the clock went
// back), how it writes the time left, and that it reads the real energy service every frame.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/CoreComponents.h"
#include "core/di/AppKernel.h"
#include "core/localization/LocalizationService.h"
#include "core/save/PuzzleGameSaveService.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneTemplate.h"
#include "engine/ui/EngineComponents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menus/MenuComponents.h"
#include "menus/energy/EnergyController.h"
#include "services/EnergyService.h"
#include "tests/support/ScratchDataDirectory.h"

namespace tessera::menus::test {

namespace {

using namespace std::chrono_literals;

// Supplies the single text the timer needs, so the expected strings don't depend on the shipped
// localization table. The placeholder {0} takes the clock text.
class Texts : public core::ILocalizationDataProvider {
public:
    Texts() {
        core::LocalizationDef nextIn;
        nextIn.Id = "EnergyNextIn";
        nextIn.English = "+1 in {0}";
        nextIn.Russian = "+1 через {0}";
        _list.push_back(nextIn);
    }
    // Hands out a pointer into this object, which must therefore outlive its users. The fixture
    // declares it before the kernel, and members are destroyed in reverse order.
    const std::vector<core::LocalizationDef>* Localization() const override { return &_list; }

private:
    std::vector<core::LocalizationDef> _list;
};

// Builds the display against the real save, localization and energy services on a scratch data
// directory. The constructor's order matters: component types and resource roots first, then the
// services, and the display template last, when what it relies on is in place.
class EnergyControllerTest : public ::testing::Test {
protected:
    EnergyControllerTest() {
        engine::RegisterComponents(_types);
        core::RegisterComponents(_types);
        menus::RegisterComponents(_types);
        // The roots are static state shared by the whole process. They must be set before the
        // template is instantiated, and the destructor clears them again for the next test.
        engine::Resources::SetRoots({std::filesystem::path(TESSERA_SOURCE_DIR) / "resources"});
        _kernel = core::AppKernel::Create();
        auto& container = _kernel->Container();
        container.Bind<core::ILocalizationDataProvider>(&_texts, false);
        // Bound under its base type as well, and before the energy service is created and
        // initialized.
        container.BindSingle<core::PuzzleGameSaveService>().Bind<core::GameSaveService>();
        _localization = container.BindSingle<core::LocalizationService>().Object();
        container.Initialize<core::LocalizationService>();
        // Fixes the language, so the expected texts don't depend on the machine that runs the
        // tests.
        _localization->SetLocalization(core::Language::English);
        _energy = container.BindSingle<services::EnergyService>().Object();
        container.Initialize<services::EnergyService>();
        _display = &engine::SceneTemplate::Instantiate("Tests/Menus/EnergyDisplay", nullptr);
        _controller = _display->GetComponent<EnergyController>();
    }
    ~EnergyControllerTest() override {
        // Runs in the destructor's body, while the scene, the cache and the texts are still alive;
        // the members go afterwards.
        _kernel->Dispose();
        engine::Resources::SetRoots({});
    }

    // Finds a component on a named child of the display. A missing child or component throws with
    // the child's name, which googletest reports as a failure of that test, instead of a crash on
    // a null pointer.
    template <class T>
    const T& Part(const char* child) const {
        const engine::Transform* found = _display->GetTransform().Find(child);
        const T* part = found != nullptr ? found->Object().GetComponent<T>() : nullptr;
        if (part == nullptr) {
            throw std::logic_error(std::string("the display has no such part: ") + child);
        }
        return *part;
    }
    std::string TextOf(const char* child) const { return Part<engine::Text>(child).GetText(); }
    float Bar() const { return Part<engine::Slider>("Bar").Value(); }

    // Declared first and so destroyed last, after the kernel and the scene.
    tests::ScratchDataDirectory _data;
    engine::ComponentTypeRegistry _types;
    engine::ResourceCache _cache;
    engine::Scene _scene;
    Texts _texts;
    std::shared_ptr<core::AppKernel> _kernel;
    core::LocalizationService* _localization = nullptr;
    services::EnergyService* _energy = nullptr;
    engine::SceneObject* _display = nullptr;
    EnergyController* _controller = nullptr;
};

}  // namespace

TEST_F(EnergyControllerTest, EveryFrameShowsTheServiceFullWithNoTimer) {
    ASSERT_NE(_controller, nullptr);
    // One update is enough: the test never calls Show itself, so the values below must come from
    // the controller reading the service. A fresh save starts full.
    _scene.Components().RunUpdate();
    EXPECT_EQ(TextOf("Count"), "20/20");
    EXPECT_EQ(TextOf("Timer"), "");
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
}

TEST_F(EnergyControllerTest, ShortOfEnergyShowsTheTimeLeftInTheCurrentLanguage) {
    ASSERT_NE(_controller, nullptr);
    // 5 of 20 fills a quarter of the bar, and 200 s is 3 minutes 20 seconds.
    _controller->Show({5, 20, false, services::Ticks(200s)});
    EXPECT_EQ(TextOf("Count"), "5/20");
    EXPECT_FLOAT_EQ(Bar(), 0.25f);
    EXPECT_EQ(TextOf("Timer"), "+1 in 3:20");

    _localization->SetLocalization(core::Language::Russian);
    // 700 s is 11:40, longer than the 600 s of a full step, and is shown as it is rather than cut
    // to 10:00. Show runs again after the language change and picks up the new format.
    _controller->Show({15, 20, false, services::Ticks(700s)});
    EXPECT_EQ(TextOf("Timer"), "+1 через 11:40") << "the clock went back: more than one step";
    EXPECT_FLOAT_EQ(Bar(), 0.75f);
}

TEST_F(EnergyControllerTest, NoMaximumShowsAnEmptyBar) {
    ASSERT_NE(_controller, nullptr);
    // With a maximum of 0 the share 0/0 has no value, so the bar has to be given 0 explicitly.
    _controller->Show({0, 0, false, services::Ticks(0)});
    EXPECT_EQ(TextOf("Count"), "0/0");
    EXPECT_FLOAT_EQ(Bar(), 0.0f);
}

struct ClockCase {
    const char* Name;
    // A tick is finer than a second, which lets the table test times between two whole seconds.
    services::Ticks Left;
    const char* Shown;
};

class EnergyTimerClockTest : public ::testing::TestWithParam<ClockCase> {};

// Rounding up keeps the clock from showing 0:00 while time is still left.
TEST_P(EnergyTimerClockTest, TimeLeftRoundsUpToWholeSeconds) {
    EXPECT_EQ(EnergyController::TimerClock(GetParam().Left), GetParam().Shown);
}

// 599 s plus one tick rounds up to 600 s, "10:00", and a single tick gives "0:01". Negative time
// is shown as zero. 3900 s is 1 h 5 min, and the minutes get a leading zero once hours are shown.
INSTANTIATE_TEST_SUITE_P(
    Times, EnergyTimerClockTest,
    ::testing::Values(ClockCase{"FullStep", services::Ticks(600s), "10:00"},
                      ClockCase{"JustUnderAStep", services::Ticks(599s) + services::Ticks(1), "10:00"},
                      ClockCase{"OneTickLeft", services::Ticks(1), "0:01"},
                      ClockCase{"Nothing", services::Ticks(0), "0:00"},
                      ClockCase{"Negative", services::Ticks(-5s), "0:00"},
                      ClockCase{"PastAnHour", services::Ticks(3900s), "1:05:00"}),
    [](const ::testing::TestParamInfo<ClockCase>& param) { return std::string(param.param.Name); });

}  // namespace tessera::menus::test
