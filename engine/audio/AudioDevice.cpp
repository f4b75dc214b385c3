/*
 * Keeps the one current device and opens its mixer session late. Session opens it on the first
 * call, and IsMuted and DriverName go through Session, while IsMusicPlaying and LeaveOpenAtExit
 * look at _session directly and so open nothing. With a main loop, the device also asks for a
 * frame once the count of music ends differs from the one noted at the last Input phase.
 */
#include "engine/audio/AudioDevice.h"

#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/MixerLibrary.h"
#include "engine/audio/detail/MixerSession.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"

namespace tessera::engine {

namespace {
AudioDevice* g_current = nullptr;
}

AudioDevice::AudioDevice(AudioDeviceOptions options) : _options(options) {
    if (g_current != nullptr) {
        throw std::logic_error("AudioDevice::AudioDevice(): an audio device is already open");
    }
    g_current = this;
}

const std::shared_ptr<detail::MixerSession>& AudioDevice::Session() const {
    if (_session == nullptr) {
        _session = detail::MixerSession::OpenOrShare(
            detail::MixerOptions{_options.Frequency, _options.Channels, _options.ChunkSize});
        // The session is kept once made, so this warning is logged at most once per device.
        if (_session->IsMuted()) {
            Log::Warning("AudioDevice: no sound device could be opened (" + _session->Failure() +
                         "); the game runs muted");
        }
    }
    return _session;
}

AudioDevice::AudioDevice(MainLoop& loop, AudioDeviceOptions options) : AudioDevice(options) {
    _loop = &loop;
    _musicEndsSeen = detail::MixerSession::MusicEnds();
    _frameBegins = loop.On(FramePhase::Input, [this] { _musicEndsSeen = detail::MixerSession::MusicEnds(); });
    _demand = loop.Pacer().AddDemand([this] {
        // If the count was 3 when the frame began and a track ends, 4 differs from 3 and a frame
        // is wanted now. That frame's Input phase notes 4, and the demand falls back to Never.
        return detail::MixerSession::MusicEnds() != _musicEndsSeen ? FramePacer::Now : FramePacer::Never;
    });
}

AudioDevice::~AudioDevice() {
    if (_loop != nullptr) {
        // Both callbacks capture this, so they must be taken off the loop before the device is
        // gone, and the loop must outlive the device.
        _loop->Pacer().RemoveDemand(_demand);
        _loop->Off(FramePhase::Input, _frameBegins);
    }
    g_current = nullptr;
}

AudioDevice& AudioDevice::Current() {
    if (g_current == nullptr) {
        throw std::logic_error("AudioDevice::Current(): no audio device exists");
    }
    return *g_current;
}

void AudioDevice::LoadLibraryInBackground() {
    detail::MixerLibrary::LoadInBackground();
}

bool AudioDevice::HasCurrent() {
    return g_current != nullptr;
}

bool AudioDevice::IsMuted() const {
    return Session()->IsMuted();
}

void AudioDevice::LeaveOpenAtExit() {
    if (_session != nullptr) {
        _session->LeaveOpenAtExit();
    }
}

bool AudioDevice::IsMusicPlaying() const {
    if (_session == nullptr) {
        return false;  // never opened: nothing can play
    }
    const AudioSource* owner = _session->MusicOwner();
    return owner != nullptr && owner->IsPlaying();
}

const std::string& AudioDevice::DriverName() const {
    return Session()->DriverName();
}

}  // namespace tessera::engine
