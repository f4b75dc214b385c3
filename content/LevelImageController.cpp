/*
 * Answers picture requests from a list of cached entries and loads the ones it lacks. A miss goes
 * through LoadAndAdd, which awaits LoadSprite with its retries, appends the entry, evicts old ones
 * and hands the picture out. Each hand-out raises the entry's Usage and its handle lowers it
 * again, which is what lets Evict destroy a picture. A shared count of successful loads lets one
 * load's success cut short the pauses of the others.
 */
#include "content/LevelImageController.h"

#include <algorithm>

#include "content/RetryPause.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ResourceCache.h"

namespace tessera::content {

namespace {

std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

bool IsCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const engine::OperationCanceledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// A waiting retry looks at its token this often, so a cancelled tile does not wait out its pause.
constexpr double kRetryPollSeconds = 0.1;

}  // namespace

LevelImageController::LevelImageController() {
    if (engine::MainLoop::HasCurrent()) {
        _notices = &engine::MainLoop::Current().Notices();
        _lowMemory = _notices->EventLowMemory.Add([this] { ApplicationOnlowMemory(); });
    }
}

LevelImageController::~LevelImageController() {
    *_alive = false;
    if (_notices != nullptr) {
        _notices->EventLowMemory.Remove(_lowMemory);
    }
}

engine::Task<LevelImageController::Image> LevelImageController::GetImage(const levels::LevelModel& levelModel,
                                                                         engine::CancellationToken token,
                                                                         bool tryUntilSuccess) {
    // Only finished loads are in the list. A second request made while the first is still loading
    // starts its own load, so a level can end up with two entries.
    if (Cache* entry = GetFormCache(levelModel).first) {
        return engine::Task<Image>::FromResult(HandOut(*entry));
    }
    return LoadAndAdd(&levelModel, std::move(token), tryUntilSuccess);
}

std::pair<LevelImageController::Cache*, int> LevelImageController::GetFormCache(
    const levels::LevelModel& levelModel) {
    for (std::size_t i = 0; i < _cache.size(); ++i) {
        if (_cache[i]->LevelId == levelModel.Def().Id) {
            return {_cache[i].get(), static_cast<int>(i)};
        }
    }
    return {nullptr, -1};
}

// The level is passed by pointer and read again after the load, so the caller must keep it alive
// until the task ends.
engine::Task<LevelImageController::Image> LevelImageController::LoadAndAdd(
    const levels::LevelModel* levelModel, engine::CancellationToken token, bool tryUntilSuccess) {
    LevelSprite sprite = co_await LoadSprite(levelModel, token, tryUntilSuccess);
    if (token.IsCancellationRequested()) {
        // Nobody asked for it any more: neither cached nor handed out, and its memory goes now.
        sprite.Destroy();
        throw engine::OperationCanceledError();
    }
    auto entry = std::make_unique<Cache>();
    entry->LevelId = levelModel->Def().Id;
    entry->Sprite = std::move(sprite);
    entry->Serial = _nextSerial++;
    // Entries are allocated one by one, so this pointer stays valid when the vector grows or
    // others are erased.
    Cache* added = entry.get();
    _cache.push_back(std::move(entry));
    // The new entry still has Usage 0 here, so it is named to Evict, which would otherwise be free
    // to destroy it.
    Evict(added);
    co_return HandOut(*added);
}

engine::Task<LevelSprite> LevelImageController::LoadSprite(const levels::LevelModel* levelModel,
                                                           engine::CancellationToken token,
                                                           bool tryUntilSuccess) {
    if (!_imageService) {
        throw engine::MissingArgumentError("LevelImageController: there is no LevelImageService to load " +
                                           levelModel->Def().Id);
    }
    RetryPause pause(_firstRetryPause, _maximumRetryPause);
    while (true) {
        const std::uint64_t successesBefore = _successes;
        // A catch block can't contain co_await, so the exception is kept here and the retry is
        // handled after the block.
        std::exception_ptr failure;
        try {
            LevelSprite sprite = co_await _imageService->Get(*levelModel, token);
            ++_successes;
            co_return sprite;
        } catch (...) {
            failure = std::current_exception();
        }
        // A cancellation ends the load even with tryUntilSuccess, and is not logged as an error.
        if (IsCancellation(failure)) {
            std::rethrow_exception(failure);
        }
        _errorLog.Report("Can't load the picture of level " + levelModel->Def().Id + ": " +
                         ErrorText(failure));
        if (!tryUntilSuccess) {
            std::rethrow_exception(failure);
        }
        // Another picture arriving in the meantime means the storage answers again: start over.
        if (_successes != successesBefore) {
            pause.Reset();
        }
        co_await WaitBeforeRetry(pause.Next(), _successes, token);
        // Also true when another load succeeded during the pause, which ended it early; the next
        // failure then waits the first pause again.
        if (_successes != successesBefore) {
            pause.Reset();
        }
    }
}

engine::Task<> LevelImageController::WaitBeforeRetry(double seconds, std::uint64_t successes,
                                                     engine::CancellationToken token) {
    const double until = engine::Time::GameTime() + seconds;
    while (engine::Time::GameTime() < until && _successes == successes) {
        // Sleeps in short slices, the last one cut to what remains: a pause of 0.25 s is about
        // 0.1, 0.1 and 0.05. A cancelled token or another load's success is therefore noticed
        // within about one slice.
        co_await engine::WaitSeconds{std::min(kRetryPollSeconds, until - engine::Time::GameTime())};
        token.ThrowIfCancellationRequested();
    }
}

LevelImageController::Image LevelImageController::HandOut(Cache& entry) {
    ++entry.Usage;
    const std::uint64_t serial = entry.Serial;
    // The controller holds the only lasting strong reference, so this one expires with it and a
    // handle disposed later does not touch the dead object.
    std::weak_ptr<bool> alive = _alive;
    auto release = [this, serial, alive] {
        if (!alive.expired()) {
            Free(serial);
        }
    };
    // The sprite pointer is not owned by the caller: it is good only until the handle is disposed,
    // after which the entry may be evicted.
    return {entry.Sprite.Sprite(), std::make_unique<Disposer>(std::move(release))};
}

void LevelImageController::Free(std::uint64_t serial) {
    const auto found = std::find_if(_cache.begin(), _cache.end(),
                                    [&](const auto& entry) { return entry->Serial == serial; });
    if (found == _cache.end()) {
        engine::Log::Error("image not found in cache");
        return;
    }
    // Giving back the last use destroys nothing; the picture stays cached until an addition needs
    // the room.
    --(*found)->Usage;
}

void LevelImageController::Evict(const Cache* added) {
    while (_cache.size() > static_cast<std::size_t>(MaxCachedSprite)) {
        // The list is oldest first, so this finds the oldest entry nobody holds. With 131 entries,
        // the first held and the second not, the second goes.
        const auto victim = std::find_if(_cache.begin(), _cache.end(), [&](const auto& entry) {
            return entry.get() != added && entry->Usage <= 0;
        });
        if (victim == _cache.end()) {
            return;  // everything is held; a later addition evicts once holders let go
        }
        (*victim)->Sprite.Destroy();
        _cache.erase(victim);
    }
}

void LevelImageController::ApplicationOnlowMemory() {
    if (engine::ResourceCache::HasCurrent()) {
        engine::ResourceCache::Current().UnloadUnused();
    }
}

}  // namespace tessera::content
