// An audio output placed by a template: its clip named as a resource and loaded once through the
// resource cache, its volume and loop set there; it stops when its object goes inactive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneTemplate.h"
#include "tests/engine/audio/SineWave.h"
#include "tests/support/ScratchDirectory.h"

using namespace tessera::engine;
using tessera::engine::testing::Bytes;
using tessera::engine::testing::SineWaveWav;
using tessera::engine::testing::WriteBytes;

namespace {
// Gives each test a device, a registry that knows only AudioSource, and an empty cache and scene.
// Members are destroyed in reverse order, so the scene with its sources goes first, then the
// cache, and the device last.
class AudioSourceComponentTest : public ::testing::Test {
protected:
    AudioSourceComponentTest() {
        // Keeps a driver that the environment already names, and comes before the device is made.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        device.emplace();
        types.Register<AudioSource>();
        Resources::SetRoots({root.Path()});
        // Five seconds is long enough that the clip cannot run out during a test, so a source that
        // stops was stopped by something else.
        WriteBytes(root.File("Sounds/Long.wav"), SineWaveWav(5.0));
    }
    ~AudioSourceComponentTest() override { Resources::SetRoots({}); }

    void WriteTemplate(const std::string& name, const std::string& json) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a template is loaded from it.
        std::ofstream(root.File(name + ".json")) << json;
    }

    std::optional<AudioDevice> device;
    tessera::tests::ScratchDirectory root{"audio-resources"};
    ComponentTypeRegistry types;
    ResourceCache cache;
    Scene scene;
};
}  // namespace

TEST_F(AudioSourceComponentTest, TemplateSetsClipVolumeAndLoop) {
    WriteTemplate("Output", R"({"name": "Output", "components": [
        {"type": "AudioSource", "fields": {"_clip": "Sounds/Long", "_volume": 0.5, "_loop": true}}]})");
    SceneObject& first = SceneTemplate::Instantiate("Output", nullptr);
    // The second copy is there to show sharing: two sources, one loaded clip, and a user count of
    // 2.
    SceneObject& second = SceneTemplate::Instantiate("Output", nullptr);
    auto* source = first.GetComponent<AudioSource>();
    auto* other = second.GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(source->Clip().Name(), "Sounds/Long");
    EXPECT_EQ(source->Volume(), 0.5f);
    EXPECT_TRUE(source->Loop());
    EXPECT_TRUE(source->Clip() == other->Clip()) << "one clip, loaded once";
    EXPECT_EQ(cache.UserCount<AudioClip>("Sounds/Long"), 2u);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // Nothing calls Stop here; deactivating the object alone must end the sound.
    first.SetActive(false);
    EXPECT_FALSE(source->IsPlaying()) << "an inactive output is silent";
}

TEST_F(AudioSourceComponentTest, ClipIsOptionalButAMissingOneNamesItsPath) {
    WriteTemplate("Silent", R"({"name": "Silent", "components": [{"type": "AudioSource"}]})");
    auto* silent = SceneTemplate::Instantiate("Silent", nullptr).GetComponent<AudioSource>();
    ASSERT_NE(silent, nullptr);
    EXPECT_FALSE(silent->Clip().IsValid());
    // A template that leaves out the volume gets full volume.
    EXPECT_EQ(silent->Volume(), 1.0f);
    // Playing without a clip is allowed and does nothing, rather than throwing.
    silent->Play();
    EXPECT_FALSE(silent->IsPlaying());

    WriteTemplate("Missing", R"({"name": "Missing", "components": [
        {"type": "AudioSource", "fields": {"_clip": "Sounds/Nowhere"}}]})");
    try {
        // The clip is resolved while the copy is made, so a wrong path shows up here and not at
        // the first Play.
        SceneTemplate::Instantiate("Missing", nullptr);
        ADD_FAILURE() << "a missing clip must fail the copy";
    } catch (const AssetNotFoundError& error) {
        EXPECT_NE(std::string(error.what()).find("Sounds/Nowhere"), std::string::npos) << error.what();
    }
}

TEST_F(AudioSourceComponentTest, DamagedClipIsAnErrorNamingIt) {
    WriteBytes(root.File("Sounds/Broken.wav"), Bytes("not a sound"));
    EXPECT_THROW(cache.Load<AudioClip>("Sounds/Broken"), Error);
    // A failed load must leave no entry behind, or later callers would be given a broken clip.
    EXPECT_FALSE(cache.IsLoaded<AudioClip>("Sounds/Broken"));
    // TryLoad reports a missing clip by an empty result, where Load throws for the damaged one.
    EXPECT_FALSE(cache.TryLoad<AudioClip>("Sounds/Nowhere"));
}
