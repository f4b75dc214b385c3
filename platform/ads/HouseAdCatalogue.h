#pragma once
// The house ads of the desktop build, as one JSON document in the bucket
// ("config/house-ads.json"): ad units, each a format and the creatives it rotates through, and
// the creatives themselves.
//
//   {"Units": [{"Id": "house-interstitial", "Format": "Interstitial", "Creatives": ["nature"]}],
//    "Creatives": [{"Id": "nature", "Title": "...", "Text": "...", "Picture": "Nature/nature_03.jpg",
//                   "Link": "", "CloseAfterSeconds": 5}]}
//
// Picture is an object key in the same bucket (a JPEG); Link and Text may be left out. Title and
// Text are a text, or an object of texts by language tag that has at least "en":
// {"en": "Mountains at sunset", "de": "Berge im Abendrot"}.
#include <string>
#include <vector>

#include "platform/ads/AdFormat.h"
#include "platform/ads/LocalizedString.h"

namespace tessera::platform {

struct HouseAdCreative {
    std::string Id;
    LocalizedString Title;
    LocalizedString Text;
    std::string Picture;
    std::string Link;
    // How long the ad stays before it may be closed.
    float CloseAfterSeconds = 5.0f;
};

struct HouseAdUnit {
    std::string Id;
    AdFormat Format = AdFormat::Interstitial;
    std::vector<std::string> Creatives;
};

class HouseAdCatalogue {
public:
    // The longest wait before an ad may be closed that a document may ask for.
    static constexpr float MaximumCloseAfterSeconds = 60.0f;

    // Throws engine::Error naming the fault and where it is: not JSON, a member missing or of the
    // wrong type, an unknown format, a duplicate id, a unit naming a creative that is not there.
    static HouseAdCatalogue Parse(const std::string& text);

    const HouseAdUnit* FindUnit(const std::string& id) const;
    const HouseAdCreative* FindCreative(const std::string& id) const;

    std::vector<HouseAdUnit> Units;
    std::vector<HouseAdCreative> Creatives;
};

}  // namespace tessera::platform
