#pragma once
// The in-memory cache of level pictures. Every screen that shows a level picture asks here: a
// miss is loaded through LevelImageService and, when asked, retried until it arrives; each picture
// is handed out with a release handle and counts its holders. Above 130 entries the oldest one
// that nobody holds is destroyed. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/Disposer.h"
#include "content/ErrorLogThrottle.h"
#include "content/LevelImageService.h"
#include "content/LevelSprite.h"
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Task.h"
#include "levels/LevelModel.h"

namespace tessera::engine {
class ApplicationNotices;
class Sprite;
}  // namespace tessera::engine

namespace tessera::content {

class LevelImageController {
    TESSERA_INJECT_MEMBERS(LevelImageController, void, _imageService)

public:
    static constexpr int MaxCachedSprite = 130;

    // One cached picture; its texture belongs to the entry.
    struct Cache {
        std::string LevelId;
        LevelSprite Sprite;
        int Usage = 0;
        std::uint64_t Serial = 0;  // tells apart two entries of the same level
    };

    // The picture and the handle that gives back this use of it.
    using Image = std::pair<engine::Sprite*, std::unique_ptr<Disposer>>;

    // Subscribes to the running main loop's low-memory notice, if there is a loop.
    LevelImageController();
    ~LevelImageController();
    LevelImageController(const LevelImageController&) = delete;
    LevelImageController& operator=(const LevelImageController&) = delete;

    // A cached level is answered at once, without looking at the token. Otherwise the picture is
    // loaded (and with tryUntilSuccess retried after a growing pause until it arrives); a token
    // cancelled by then ends it as cancelled, and the picture that did arrive is destroyed.
    engine::Task<Image> GetImage(const levels::LevelModel& levelModel, engine::CancellationToken token = {},
                                 bool tryUntilSuccess = true);

    // The first entry of the level in list order and its index, or (null, -1).
    std::pair<Cache*, int> GetFormCache(const levels::LevelModel& levelModel);

    // Unloads the engine's resources that nothing refers to. The entries keep their pictures.
    void ApplicationOnlowMemory();

    const std::vector<std::unique_ptr<Cache>>& Entries() const { return _cache; }
    int Count() const { return static_cast<int>(_cache.size()); }

    void SetImageService(LevelImageService* service) { _imageService = service; }
    // The pause between two attempts of a retried load: first and longest, in seconds of game time.
    void SetRetryPause(double first, double maximum) {
        _firstRetryPause = first;
        _maximumRetryPause = maximum;
    }

private:
    engine::Task<Image> LoadAndAdd(const levels::LevelModel* levelModel, engine::CancellationToken token,
                                   bool tryUntilSuccess);
    engine::Task<LevelSprite> LoadSprite(const levels::LevelModel* levelModel,
                                         engine::CancellationToken token, bool tryUntilSuccess);
    engine::Task<> WaitBeforeRetry(double seconds, std::uint64_t successes, engine::CancellationToken token);
    Image HandOut(Cache& entry);
    void Free(std::uint64_t serial);
    void Evict(const Cache* added);

    core::Inject<LevelImageService> _imageService;
    std::vector<std::unique_ptr<Cache>> _cache;  // oldest first
    std::uint64_t _nextSerial = 1;
    std::uint64_t _successes = 0;  // loads that worked; a waiting retry goes at once when it moves
    double _firstRetryPause = 0.5;
    double _maximumRetryPause = 10.0;
    ErrorLogThrottle _errorLog;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // handles outliving the cache do nothing
    engine::ApplicationNotices* _notices = nullptr;
    engine::Subscription _lowMemory = 0;
};

}  // namespace tessera::content
