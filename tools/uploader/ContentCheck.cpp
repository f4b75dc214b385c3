#include "tools/uploader/ContentCheck.h"

#include <string_view>

#include "engine/runtime/Errors.h"
#include "engine/audio/MusicBundleReader.h"
#include "platform/ads/HouseAdCatalogue.h"
#include "tools/picturetool/JpegCodec.h"
#include "tools/uploader/RemoteConfigDocument.h"

namespace tessera::tools {

void ContentCheck::Check(ContentKind kind, const std::vector<std::uint8_t>& bytes) {
    switch (kind) {
        case ContentKind::Picture:
            // Decoded the way the game decodes it: what fails here would fail on every device.
            JpegCodec::Decode(bytes);
            return;
        case ContentKind::MusicBundle:
            engine::MusicBundleReader{bytes};
            return;
        case ContentKind::RemoteConfig:
            RemoteConfigDocument::Validate(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            return;
        case ContentKind::HouseAds:
            // Read as the desktop's ads platform reads it.
            platform::HouseAdCatalogue::Parse(std::string(bytes.begin(), bytes.end()));
            return;
    }
    throw engine::ArgumentOutOfRangeError("kind", std::to_string(static_cast<int>(kind)));
}

}  // namespace tessera::tools
