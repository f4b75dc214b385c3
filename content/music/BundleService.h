#pragma once
// The background music that does not ship with the game: one bundle of clips under "music" in the
// default bucket. It is downloaded once, kept in the data directory, and opened once per run for
// the sound player. File access, the download and checking the bundle run on workers; the main
// thread only waits for them.
#include <exception>
#include <filesystem>
#include <memory>
#include <string_view>

#include "core/di/InjectMembers.h"
#include "engine/audio/MusicBundle.h"
#include "engine/runtime/Task.h"
#include "platform/s3/ObjectStorageConfigurator.h"

namespace tessera::content {

class BundleService {
    TESSERA_INJECT_MEMBERS(BundleService, void, _objectStorageConfigurator)

public:
    static constexpr std::string_view MusicKey = "music";
    // A cancelled attempt is started again, but not without end.
    static constexpr int MaxCancelledAttempts = 3;

    // The data directory followed by "/music".
    static std::filesystem::path CachePath();

    // The music bundle, opened once per run. After the first success every call completes at once
    // with the same bundle. A failure is logged and fails the call; a later call tries again, except
    // when the bundle stayed damaged after one fresh download: then it is given up for the run and
    // later calls fail at once. A call made while one is under way shares its outcome.
    engine::Task<engine::MusicBundle*> GetMusicBundle();

    // 1 unless a call is under way (the download reports no finer progress).
    float Progress() const { return _inProgress ? 0.0f : 1.0f; }
    bool InProgress() const { return _inProgress; }
    // False after a call failed, until one succeeds.
    bool Seccess() const { return !_failed; }

private:
    engine::Task<engine::MusicBundle*> Run();
    engine::Task<std::shared_ptr<engine::MusicBundle>> Attempt();
    engine::Task<std::shared_ptr<engine::MusicBundle>> Download(int damagedCopies);

    core::Inject<platform::ObjectStorageConfigurator> _objectStorageConfigurator;
    // Shared with the worker job that writes the cache; once set it stays for the whole run.
    std::shared_ptr<engine::MusicBundle> _musicBundle;
    engine::Task<engine::MusicBundle*> _pending;
    std::exception_ptr _givenUp;
    bool _inProgress = false;
    bool _failed = false;
};

}  // namespace tessera::content
