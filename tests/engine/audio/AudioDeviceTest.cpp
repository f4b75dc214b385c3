#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Log.h"
#include "tests/engine/audio/ScopedAudioDriver.h"
#include "tests/engine/audio/SineWave.h"

using namespace tessera::engine;
using tessera::engine::testing::ScopedAudioDriver;
using tessera::engine::testing::SineWaveWav;

namespace {
int Warnings(const LogCapture& log) {
    int count = 0;
    for (const auto& line : log.Lines()) {
        count += line.Level == LogLevel::Warning ? 1 : 0;
    }
    return count;
}
}  // namespace

TEST(AudioDeviceTest, OpensWithTheDummyDriver) {
    ScopedAudioDriver driver("dummy");
    LogCapture log;
    AudioDevice device;
    EXPECT_FALSE(device.IsMuted());
    EXPECT_EQ(device.DriverName(), "dummy");
    EXPECT_EQ(&AudioDevice::Current(), &device);
    EXPECT_EQ(Warnings(log), 0);
}

TEST(AudioDeviceTest, DeviceThatCannotOpenRunsMutedWithOneWarning) {
    ScopedAudioDriver driver("nonexistent");
    LogCapture log;
    AudioDevice device;
    EXPECT_TRUE(device.IsMuted());
    EXPECT_EQ(device.DriverName(), "");

    // Everything still works, silently, and says nothing more. A clip keeps the length its
    // headers give, and sources report it playing (their clock is the frame loop's real time).
    AudioClip clip = AudioClip::FromBytes("Sounds/Beep", SineWaveWav(0.5));
    AudioClip music = AudioClip::FromBytes("Music/Theme", SineWaveWav(0.5), AudioClipKind::Stream);
    EXPECT_TRUE(clip.IsSilent());
    EXPECT_EQ(clip.Name(), "Sounds/Beep");
    EXPECT_NEAR(clip.Length(), 0.5, 1e-3);
    AudioSource effects;
    AudioSource musicSource;
    effects.SetVolume(0.5f);
    effects.Play(clip);
    musicSource.Play(music);
    EXPECT_TRUE(effects.IsPlaying());
    EXPECT_TRUE(musicSource.IsPlaying()) << "muted sources don't compete for the music stream";
    EXPECT_TRUE(effects.IsMuted());
    EXPECT_EQ(effects.Volume(), 0.5f);
    effects.Stop();
    EXPECT_FALSE(effects.IsPlaying());

    EXPECT_EQ(Warnings(log), 1);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_TRUE(log.Contains("runs muted"));
}

namespace {
// What the process writes to stderr (the file descriptor, so that libraries' own writes count)
// while `run` runs.
std::string StandardErrorOf(const std::function<void()>& run) {
    std::fflush(stderr);
    char path[] = "/tmp/tessera-stderr-XXXXXX";
    const int capture = ::mkstemp(path);
    const int saved = ::dup(2);
    ::dup2(capture, 2);
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::string text;
    ::lseek(capture, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t n; (n = ::read(capture, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(capture);
    ::unlink(path);
    return text;
}
}  // namespace

// ALSA with a device it can't open (AUDIODEV names no PCM, as a machine without a card has none):
// ALSA's own error lines stay out of the output and only our warning is left. Where SDL has no
// ALSA support the open fails earlier, silently, and the test shows only the warning.
TEST(AudioDeviceTest, AlsaWithoutADeviceSaysNothingButOurWarning) {
    ScopedAudioDriver driver("alsa");
    setenv("AUDIODEV", "tessera_no_such_pcm", 1);
    LogCapture log;
    const std::string output = StandardErrorOf([] {
        AudioDevice device;
        EXPECT_TRUE(device.IsMuted());
    });
    unsetenv("AUDIODEV");
    EXPECT_EQ(output.find("ALSA lib"), std::string::npos) << output;
    EXPECT_EQ(Warnings(log), 1);
    EXPECT_TRUE(log.Contains("runs muted"));
}

TEST(AudioDeviceTest, OneDeviceAtATime) {
    ScopedAudioDriver driver("dummy");
    AudioDevice device;
    EXPECT_THROW(AudioDevice second, std::logic_error);
}

TEST(AudioDeviceTest, ClipsMadeWithoutADeviceAreSilentButKeepTheirLength) {
    ASSERT_FALSE(AudioDevice::HasCurrent());
    const AudioClip clip = AudioClip::FromBytes("Sounds/Beep", SineWaveWav(0.1));
    EXPECT_TRUE(clip.IsSilent());
    EXPECT_NEAR(clip.Length(), 0.1, 1e-3);
    AudioSource source;
    EXPECT_TRUE(source.IsMuted());
    source.Play(clip);
    EXPECT_TRUE(source.IsPlaying()) << "for its length, by the frame loop's clock";
}

// Start-up pays nothing for sound: the mixer library is loaded and the device opened (or found
// missing) only when the game first plays or asks something that needs them.
TEST(AudioDeviceTest, TheSoundOutputOpensOnFirstUseNotWhenMade) {
    ScopedAudioDriver driver("nonexistent");
    LogCapture log;
    AudioDevice device;
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(device.IsMusicPlaying());
    device.LeaveOpenAtExit();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(Warnings(log), 0);

    // A template's sources are made at start-up: they wait for their first sound.
    AudioSource effects;
    effects.SetVolume(0.5f);
    effects.Stop();
    EXPECT_FALSE(effects.IsPlaying());
    EXPECT_FALSE(device.IsOpen());
    effects.Play(AudioClip::FromBytes("Sounds/Click", SineWaveWav(0.1)));
    EXPECT_TRUE(device.IsOpen());
    EXPECT_TRUE(device.IsMuted());
    EXPECT_TRUE(effects.IsMuted());
    EXPECT_EQ(Warnings(log), 1);
}
