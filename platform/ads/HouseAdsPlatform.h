#pragma once
// The desktop's ads platform: the game's own house ads. Ad units and creatives come from a JSON
// document in the bucket (HouseAdCatalogue), read once per run on a worker; a load picks the
// unit's next creative in turn and fetches and decodes its picture on a worker, so an ad that is
// loaded shows at once. Offline, loads fail with a network error and the document is asked for
// again by the next load. Showing hands the ad to the presenter (the interface's overlay).
#include <map>
#include <memory>
#include <optional>

#include "platform/ads/HouseAdCatalogue.h"
#include "platform/ads/HouseAdsSettings.h"
#include "platform/ads/IAdsPlatform.h"
#include "platform/ads/IHouseAdPresenter.h"
#include "platform/s3/ObjectStorageConfigurator.h"

namespace tessera::platform {

class HouseAdsPlatform final : public IAdsPlatform {
public:
    // All three must outlive the platform and its ad objects (they live for the whole run).
    HouseAdsPlatform(ObjectStorageConfigurator& storage, IHouseAdPresenter& presenter, HouseAdsSettings settings);
    // The document's place from the build's settings.
    HouseAdsPlatform(ObjectStorageConfigurator& storage, IHouseAdPresenter& presenter);

    void Initialize(std::function<void(const AdsInitializationStatus&)> onComplete) override;
    std::shared_ptr<IPlatformAd> CreateAd(AdFormat format, const std::string& adUnitId) override;

    // The outcome of loading an ad: the ad, or why there is none.
    struct LoadResult {
        std::optional<HouseAdContent> Ad;
        AdError Error;
    };
    // The unit's next creative with its picture; never fails (the result says why instead).
    engine::Task<LoadResult> LoadAsync(AdFormat format, std::string adUnitId);

    IHouseAdPresenter& Presenter() const { return _presenter; }
    const HouseAdsSettings& Settings() const { return _settings; }

private:
    using CataloguePointer = std::shared_ptr<const HouseAdCatalogue>;

    engine::Task<CataloguePointer> CatalogueAsync();
    engine::Task<CataloguePointer> FetchCatalogueAsync();
    const HouseAdCreative& NextCreative(const HouseAdUnit& unit);

    ObjectStorageConfigurator& _storage;
    IHouseAdPresenter& _presenter;
    HouseAdsSettings _settings;
    CataloguePointer _catalogue;
    // The fetch under way, shared by the loads that wait for it.
    std::optional<engine::Task<CataloguePointer>> _catalogueFetch;
    std::map<std::string, std::size_t> _nextCreative;  // by unit id
};

}  // namespace tessera::platform
