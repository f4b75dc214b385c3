/*
 * Supplies the music bundle from the copy on disk or, when that is absent or damaged, from object
 * storage. A request that finds neither a bundle nor a final failure joins the pending task or
 * starts Run, which repeats cancelled attempts and records the outcome. Each attempt reads the
 * copy and opens it, and falls through to the download loop if that yields nothing. Reading,
 * opening and writing are worker jobs, while the members are changed in the coroutines between
 * them. A count of damaged copies, carried from the disk check into the download, decides when to
 * give up.
 */
#include "content/music/BundleService.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/runtime/DataDirectory.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/WorkerPool.h"

namespace tessera::content {

namespace fs = std::filesystem;
using engine::MusicBundle;
using engine::Task;
using engine::WorkerPool;

namespace {

// The whole cache file, or nothing when there is none.
std::optional<std::vector<std::uint8_t>> ReadCache(const fs::path& path) {
    std::error_code error;
    // The error code separates a file that is absent, which leads to a download, from a lookup
    // that failed, which ends the attempt.
    if (!fs::exists(path, error)) {
        if (error) {
            throw engine::Error("Can't look for the music bundle copy " + path.string() + ": " +
                                error.message());
        }
        return std::nullopt;
    }
    const auto fail = [&path](const std::string& reason) {
        return engine::Error("Can't read the music bundle copy " + path.string() + ": " + reason);
    };
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) {
        throw fail(error.message());
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    // A file that could not be opened also fails here, so one check covers both cases. An empty
    // file passes and returns an empty vector, not nullopt, so it goes on to be opened as a
    // bundle.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        throw fail(in.is_open() ? "it ended early" : std::strerror(errno));
    }
    return bytes;
}

// The bundle, or nothing with the reason when the bytes are not a sound bundle.
struct Opened {
    std::shared_ptr<MusicBundle> Bundle;
    std::string Damage;
};

// Turns an engine::Error from opening into a result with a null Bundle and the reason, so callers
// can treat damage as an ordinary case; other exceptions are not caught here.
Task<Opened> OpenAsync(std::vector<std::uint8_t> bytes) {
    auto job = [bytes = std::move(bytes)]() mutable {
        try {
            return Opened{MusicBundle::Open(std::move(bytes)), {}};
        } catch (const engine::Error& error) {
            return Opened{nullptr, error.what()};
        }
    };
    co_return co_await WorkerPool::Current().RunAsync(std::move(job));
}

}  // namespace

fs::path BundleService::CachePath() {
    return engine::DataDirectory::Path().string() + "/music";
}

Task<MusicBundle*> BundleService::GetMusicBundle() {
    if (_musicBundle) {
        return Task<MusicBundle*>::FromResult(_musicBundle.get());
    }
    if (_givenUp) {
        return Task<MusicBundle*>::FromError(_givenUp);
    }
    // A completed task here means the last run failed, since a success would have returned above.
    // It is replaced by a new run; an unfinished one is shared.
    if (!_pending.Valid() || _pending.IsCompleted()) {
        _pending = Run();
    }
    return _pending;
}

Task<MusicBundle*> BundleService::Run() {
    _inProgress = true;
    for (int attempt = 1;; ++attempt) {
        std::exception_ptr failure;
        try {
            _musicBundle = co_await Attempt();
            _inProgress = false;
            _failed = false;
            co_return _musicBundle.get();
        } catch (const engine::OperationCanceledError&) {
            // With a limit of 3, cancellations on attempts 1 and 2 start over and the third
            // becomes the failure. Other errors end the run on the attempt where they occur.
            if (attempt < MaxCancelledAttempts) {
                continue;
            }
            failure = std::current_exception();
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("Music bundle not loaded: ") + error.what());
            failure = std::current_exception();
        }
        _inProgress = false;
        _failed = true;
        // Rethrown after both flags are set, so whoever sees the failure also sees the final
        // state.
        std::rethrow_exception(failure);
    }
}

Task<std::shared_ptr<MusicBundle>> BundleService::Attempt() {
    const fs::path cache = CachePath();
    auto read = [cache] { return ReadCache(cache); };
    std::optional<std::vector<std::uint8_t>> cached =
        co_await WorkerPool::Current().RunAsync(std::move(read));
    int damagedCopies = 0;
    if (cached) {
        Opened opened = co_await OpenAsync(std::move(*cached));
        if (opened.Bundle) {
            co_return opened.Bundle;
        }
        // A copy that no longer opens would fail every launch from now on: fetch a fresh one.
        engine::Log::Warning("The music bundle copy " + cache.string() + " is damaged (" + opened.Damage +
                             "); it is deleted and downloaded again");
        // This copy counts towards the limit of two, so a damaged download after it is the last
        // one tried.
        ++damagedCopies;
        std::error_code error;
        fs::remove(cache, error);
        if (error) {
            // If the bad copy can't be removed, the attempt ends before anything is downloaded.
            throw engine::Error("Can't delete the damaged music bundle copy " + cache.string() + ": " +
                                error.message());
        }
    }
    co_return co_await Download(damagedCopies);
}

Task<std::shared_ptr<MusicBundle>> BundleService::Download(int damagedCopies) {
    if (!_objectStorageConfigurator) {
        throw engine::MissingArgumentError("BundleService::GetMusicBundle(): no object storage service");
    }
    const fs::path cache = CachePath();
    while (true) {
        // Named, not a temporary inside co_await (g++ 12 may destroy such a temporary twice).
        std::string key(MusicKey);
        platform::MemoryStream stream =
            co_await _objectStorageConfigurator->GetFileFromDefaultBankMemoryStreamAsync(std::move(key));
        std::vector<std::uint8_t> bytes = stream.TakeData();
        Opened opened = co_await OpenAsync(std::move(bytes));
        if (opened.Bundle) {
            // Only bytes that open as a bundle are kept, so a bad download is not read again next launch.
            auto write = [cache, bundle = opened.Bundle] {
                // The captured shared pointer keeps the bytes alive while the worker writes them.
                engine::WriteFileAtomically(cache, bundle->Bytes().data(), bundle->Bytes().size());
            };
            // The bundle is handed back after the write has finished, not while it is still
            // running.
            co_await WorkerPool::Current().RunAsync(std::move(write));
            co_return opened.Bundle;
        }
        // Starting from 0, the first bad download makes 1 and is repeated, and the second makes 2
        // and gives up. Starting from 1, after a damaged disk copy, the first bad download already
        // gives up.
        if (++damagedCopies >= 2) {
            // Downloading again would fetch the same damaged object: no music from the bundle this run.
            _givenUp = std::make_exception_ptr(engine::Error("The music bundle in the storage is damaged (" +
                                                             opened.Damage +
                                                             "); music from the bundle is off for this run"));
            // The stored exception makes later GetMusicBundle calls fail without a new run; this
            // throw still passes through Run, which logs it.
            std::rethrow_exception(_givenUp);
        }
        engine::Log::Warning("The downloaded music bundle is damaged (" + opened.Damage +
                             "); downloading it again");
    }
}

}  // namespace tessera::content
