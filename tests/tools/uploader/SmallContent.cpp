/*
 * Builds a small but complete content folder for the uploader tests: pictures, a music bundle and
 * the two JSON documents. MakeSmallContent writes the files through WriteBytes and returns their
 * paths with the picture keys, and tests use SmallJpeg and ReadBytes to alter files or compare
 * them with what was stored.
 */
#include "tests/tools/uploader/SmallContent.h"

#include <fstream>
#include <iterator>

#include "tools/musicbundle/MusicBundleWriter.h"
#include "tools/picturetool/JpegCodec.h"

namespace tessera::tools::test {

namespace fs = std::filesystem;

std::vector<std::uint8_t> SmallJpeg(int seed) {
    Picture picture{48, 32, std::vector<std::uint8_t>(48 * 32 * 4)};
    for (std::size_t i = 0; i < picture.Rgba.size(); ++i) {
        // Every fourth byte is alpha and stays opaque; the others follow from position and seed,
        // so the same seed gives the same pixels. With seed 0, byte 20 becomes 260 % 251 = 9.
        picture.Rgba[i] = static_cast<std::uint8_t>(
            i % 4 == 3 ? 255 : (i * 13 + static_cast<std::size_t>(seed) * 71) % 251);
    }
    return JpegCodec::Encode(picture, 85);
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read straight afterwards.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

SmallContent MakeSmallContent(const fs::path& root, int seed) {
    SmallContent content{root / "content-build", root / "remote-config.json", root / "house-ads.json", {}};
    // Each picture gets its own seed: 1 to 4 for seed 0, 11 to 14 for seed 1, so two contents
    // share no picture seed.
    int n = seed * 10;
    for (const std::string category : {"Cats", "Old Town"}) {
        for (const std::string image : {"p01", "p02"}) {
            WriteBytes(content.ContentDirectory / "pictures" / category / (image + ".jpg"), SmallJpeg(++n));
            content.PictureKeys.push_back(category + "/" + image + ".jpg");
        }
    }
    const std::string ogg = "OggS tiny track";
    // The track is written before it is packed, and outside the content directory, so that holds
    // just the finished music.zip.
    WriteBytes(root / "tracks" / "calm.ogg", {ogg.begin(), ogg.end()});
    MusicBundleWriter::Pack({root / "tracks" / "calm.ogg"}, content.ContentDirectory / "music.zip");
    const std::string config = R"({"AdType": "Interstitial2", "SecondaryAdType": "Reward4"})";
    WriteBytes(content.RemoteConfig, {config.begin(), config.end()});
    // The creative refers to Cats/p01.jpg, a picture made above; renaming that category or image
    // means changing this text too.
    const std::string houseAds = R"({"Creatives": [{"Id": "cats", "Title": "Cats", "Picture": "Cats/p01.jpg"}],
        "Units": [{"Id": "house-interstitial", "Format": "Interstitial", "Creatives": ["cats"]}]})";
    WriteBytes(content.HouseAds, {houseAds.begin(), houseAds.end()});
    return content;
}

}  // namespace tessera::tools::test
