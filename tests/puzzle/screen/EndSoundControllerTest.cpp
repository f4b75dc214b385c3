// The finishing sound's rationing over a run of completions, on the shipped clip and a dummy
// audio device: which requests give the sound for each BeforeRepeat, and an empty list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "puzzle/screen/EndSoundController.h"

namespace tessera::puzzle::tests {
namespace {

// Drives the controller through runs of Get calls and writes each answer down as a letter, so that
// a whole run compares as one string. Each test puts a new controller into the fixture's scene
// with its own clip list, after SetUp has opened the audio device. The parameterized cases cover
// the repeat setting; two plain tests cover an empty list and a clip that cannot be loaded.
struct RationCase {
    std::string Name;
    int BeforeRepeat;
    std::string Given;  // one letter per request: s (the sound) or - (none)
};

class EndSoundControllerTest : public ::testing::TestWithParam<RationCase> {
protected:
    void SetUp() override {
        // The final zero keeps a driver already set in the environment. The variable must be in
        // place before the device is opened on the next line.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        device.emplace();
    }
    EndSoundController& Controller(std::vector<EndSoundConfig> clips) {
        auto& controller = scene.CreateObject("Sounds").AddComponent<EndSoundController>();
        controller.SetClips(std::move(clips));
        return controller;
    }

    // Declared before the scene, so it is destroyed after the scene and the controllers in it.
    std::optional<engine::AudioDevice> device;
    engine::Scene scene;
};

TEST_P(EndSoundControllerTest, GivesTheSoundOnEveryBeforeRepeatThRequest) {
    EndSoundController& controller = Controller({{"Sounds/PuzzleComplete", GetParam().BeforeRepeat}});
    std::string given;
    for (std::size_t i = 0; i < GetParam().Given.size(); ++i) {
        const engine::AudioClip* clip = controller.Get();
        given += clip != nullptr && clip->IsValid() ? 's' : '-';
    }
    EXPECT_EQ(given, GetParam().Given);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndSoundControllerTest,
                         ::testing::Values(RationCase{"EveryTime", 1, "ssss"}, RationCase{"ZeroIsEveryTime", 0, "sss"},
                                           RationCase{"EverySecond", 2, "-s-s"},
                                           RationCase{"EveryThird", 3, "--s--s"}),
                         [](const ::testing::TestParamInfo<RationCase>& each) { return each.param.Name; });

TEST_F(EndSoundControllerTest, AnEmptyListNeverGivesASoundAndCountsNothing) {
    EndSoundController& controller = Controller({});
    EXPECT_EQ(controller.Get(), nullptr);
    EXPECT_EQ(controller.Get(), nullptr);
    EXPECT_EQ(controller.RequestCount(), 0);
}

TEST_F(EndSoundControllerTest, AClipThatCannotBeLoadedGivesNoSoundButKeepsCounting) {
    EndSoundController& controller = Controller({{"Sounds/NoSuchClip", 2}});
    EXPECT_EQ(controller.Get(), nullptr);
    EXPECT_EQ(controller.RequestCount(), 1);
    EXPECT_EQ(controller.Get(), nullptr);
    // The second request reaches the BeforeRepeat of 2, so the count goes from 1 back to 0
    // although no clip was given.
    EXPECT_EQ(controller.RequestCount(), 0);
}

}  // namespace
}  // namespace tessera::puzzle::tests
