/*
 * Turns an ad unit id into a ready ad with two storage reads: the JSON catalogue first, then the
 * picture of the creative whose turn it is. Reading, parsing and decoding run as worker pool jobs,
 * while the kept catalogue and the turn counters are touched only by the coroutines around those
 * jobs. Loads that arrive during a catalogue fetch wait for that same fetch, and a successful one
 * is kept for the platform's life. Failures come back in the load's result.
 */
#include "platform/ads/HouseAdsPlatform.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/WorkerPool.h"
#include "platform/ads/HouseAd.h"
#include "platform/s3/ObjectStorageError.h"

namespace tessera::platform {

namespace {

std::vector<std::uint8_t> ReadObject(ObjectStorageConfigurator& storage, const std::string& bucket,
                                     const std::string& key) {
    ObjectGetResponse response = storage.ObjectStorageClient().Get(ObjectGetRequest(key, bucket));
    return response.Stream().TakeData();
}

// The worker jobs are made outside any coroutine frame (the compiler mishandles lambdas with
// captures made inside a co_await expression).
engine::Task<std::shared_ptr<const HouseAdCatalogue>> ReadCatalogueAsync(ObjectStorageConfigurator& storage,
                                                                         const HouseAdsSettings& settings) {
    // The settings are copied into the job, but the storage goes in as a pointer, so it has to
    // outlive every job still running.
    return engine::WorkerPool::Current().RunAsync([storage = &storage, settings] {
        const auto bytes = ReadObject(*storage, settings.Bucket, settings.Key);
        return std::make_shared<const HouseAdCatalogue>(HouseAdCatalogue::Parse(std::string(bytes.begin(), bytes.end())));
    });
}

engine::Task<std::shared_ptr<const HouseAdPicture>> ReadPictureAsync(ObjectStorageConfigurator& storage,
                                                                     const std::string& bucket, const std::string& key) {
    // Bucket and key are captured by value because the job runs on another thread and can't rely
    // on the caller's strings.
    return engine::WorkerPool::Current().RunAsync([storage = &storage, bucket, key] {
        return std::make_shared<const HouseAdPicture>(HouseAdPicture::Decode(ReadObject(*storage, bucket, key)));
    });
}

// Takes both arguments by value: the task is detached, so its frame must own them once Initialize
// has returned. Waiting a frame keeps the callback from running inside Initialize.
engine::Task<> CompleteNextFrame(std::function<void(const AdsInitializationStatus&)> onComplete,
                                 AdsInitializationStatus status) {
    co_await engine::NextFrame();
    onComplete(status);
}

// Sorts failures by type: a storage error counts as a network error, and anything else, such as a
// document that won't parse, as internal. The exception must arrive by reference, since a sliced
// copy would lose the type that the cast looks for.
AdError ErrorOf(const std::exception& error, const std::string& what) {
    const bool network = dynamic_cast<const ObjectStorageError*>(&error) != nullptr;
    return AdError{network ? AdErrorCode::NetworkError : AdErrorCode::Internal, what + ": " + error.what()};
}

}  // namespace

HouseAdsPlatform::HouseAdsPlatform(ObjectStorageConfigurator& storage, IHouseAdPresenter& presenter,
                                   HouseAdsSettings settings)
    : _storage(storage), _presenter(presenter), _settings(std::move(settings)) {}

HouseAdsPlatform::HouseAdsPlatform(ObjectStorageConfigurator& storage, IHouseAdPresenter& presenter)
    : HouseAdsPlatform(storage, presenter, HouseAdsSettings::FromSettings()) {}

void HouseAdsPlatform::Initialize(std::function<void(const AdsInitializationStatus&)> onComplete) {
    // Nothing to start: the document is read by the first load, so that a game started offline
    // gets its ads once the connection is back.
    CompleteNextFrame(std::move(onComplete), AdsInitializationStatus{true, "House ads from " + _settings.Key})
        .Detach();
}

std::shared_ptr<IPlatformAd> HouseAdsPlatform::CreateAd(AdFormat format, const std::string& adUnitId) {
    return std::make_shared<HouseAd>(*this, format, adUnitId);
}

engine::Task<HouseAdsPlatform::CataloguePointer> HouseAdsPlatform::CatalogueAsync() {
    if (_catalogue) {
        co_return _catalogue;
    }
    // A completed fetch with no catalogue kept can only have failed, because FetchCatalogueAsync
    // stores the catalogue before it finishes. Such a fetch is replaced by a new one, which is how
    // a later load retries.
    if (!_catalogueFetch || _catalogueFetch->IsCompleted()) {
        _catalogueFetch = FetchCatalogueAsync();
    }
    // Awaiting a local copy keeps this load independent of the member, which another load may
    // replace while this one is suspended.
    engine::Task<CataloguePointer> fetch = *_catalogueFetch;
    co_return co_await fetch;
}

engine::Task<HouseAdsPlatform::CataloguePointer> HouseAdsPlatform::FetchCatalogueAsync() {
    CataloguePointer catalogue = co_await ReadCatalogueAsync(_storage, _settings);
    _catalogue = catalogue;
    co_return catalogue;
}

// Needs the catalogue to be kept already, which holds once CatalogueAsync has returned one. The
// counter starts at 0 for a new unit and only grows; the remainder picks the creative, so a unit
// with three gets 0, 1, 2, 0. The turn is used up before the picture is read, so after a failed
// picture the next load moves on to the next creative.
const HouseAdCreative& HouseAdsPlatform::NextCreative(const HouseAdUnit& unit) {
    std::size_t& next = _nextCreative[unit.Id];
    const std::string& id = unit.Creatives[next % unit.Creatives.size()];
    ++next;
    // The catalogue's parser made sure every unit names creatives it has.
    return *_catalogue->FindCreative(id);
}

engine::Task<HouseAdsPlatform::LoadResult> HouseAdsPlatform::LoadAsync(AdFormat format, std::string adUnitId) {
    LoadResult result;
    // Held for the whole coroutine, since the unit and creative references below point into it and
    // are still used after the wait for the picture.
    CataloguePointer catalogue;
    try {
        catalogue = co_await CatalogueAsync();
    } catch (const std::exception& error) {
        result.Error = ErrorOf(error, "The house ads document " + _settings.Key + " can't be read");
        co_return result;
    }
    const HouseAdUnit* unit = catalogue->FindUnit(adUnitId);
    // A unit of another format is refused like an unknown one, before it uses up a turn.
    if (unit == nullptr || unit->Format != format) {
        result.Error = AdError{AdErrorCode::InvalidRequest,
                               "No house ad unit \"" + adUnitId + "\" of this format in " + _settings.Key};
        co_return result;
    }
    const HouseAdCreative& creative = NextCreative(*unit);
    HouseAdContent content{format, creative.Id, creative.Title, creative.Text, creative.Link, creative.CloseAfterSeconds,
                           nullptr};
    try {
        content.Picture = co_await ReadPictureAsync(_storage, _settings.Bucket, creative.Picture);
    } catch (const std::exception& error) {
        result.Error = ErrorOf(error, "The picture " + creative.Picture + " of the house ad " + creative.Id +
                                          " can't be loaded");
        co_return result;
    }
    // Reached only with a picture in place; every earlier return leaves Ad empty and Error filled
    // in.
    result.Ad = std::move(content);
    co_return result;
}

}  // namespace tessera::platform
