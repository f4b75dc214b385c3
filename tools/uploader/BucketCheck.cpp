/*
 * Compares the objects a bucket holds with the ones the game's content calls for. The readers and
 * OtherContent() turn levels, manifest, house ads and fixed keys into lists of key and reason;
 * Check() takes such a list, merges repeated keys and reports the differences in both directions.
 * Keys are compared without the prefix, which is put back only for printing. An entry without a
 * usable name stops its reader with an engine::Error, whereas a missing object is just recorded
 * and the check goes on.
 */
#include "tools/uploader/BucketCheck.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Resources.h"
#include "platform/ads/HouseAdCatalogue.h"
#include "platform/ads/HouseAdsSettings.h"
#include "tools/uploader/ContentFolder.h"
#include "tools/uploader/RemoteConfigDocument.h"

namespace tessera::tools {

namespace fs = std::filesystem;

namespace {

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw engine::Error(file.string() + ": can't be read");
    }
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& error) {
        throw engine::Error(file.string() + ": not valid JSON: " + error.what());
    }
}

// The type is tested before get(), which on a non-string would throw the JSON library's own error
// instead of one carrying where. IsValidName() then vets the parts that PictureKey() joins with a
// slash.
std::string NameMember(const nlohmann::json& element, const char* member, const std::string& where) {
    const auto found = element.find(member);
    if (found == element.end() || !found->is_string() ||
        !ContentFolder::IsValidName(found->get<std::string>())) {
        throw engine::Error(where + " has no usable \"" + member + "\"");
    }
    return found->get<std::string>();
}

std::string PictureKey(const std::string& category, const std::string& image) {
    return category + "/" + image + ".jpg";
}

}  // namespace

std::vector<ExpectedObject> BucketCheck::FromLevels(const fs::path& levelsFile) {
    const nlohmann::json levels = ReadJson(levelsFile);
    if (!levels.is_array()) {
        throw engine::Error(levelsFile.string() + ": not a JSON array of levels");
    }
    std::vector<ExpectedObject> expected;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& level = levels[i];
        std::string where = levelsFile.string() + ": level " + std::to_string(i);
        if (!level.is_object()) {
            throw engine::Error(where + " is not a JSON object");
        }
        // Without an Id the level goes by its position: the fourth entry becomes "#3", and errors
        // about its names say "level 3 (#3)".
        const std::string id = level.value("Id", std::string("#") + std::to_string(i));
        where += " (" + id + ")";
        expected.push_back(
            {PictureKey(NameMember(level, "Category", where), NameMember(level, "Image", where)),
             "level " + id});
    }
    return expected;
}

std::vector<ExpectedObject> BucketCheck::FromManifest(const fs::path& manifestFile) {
    const nlohmann::json manifest = ReadJson(manifestFile);
    const auto categories = manifest.find("Categories");
    // find() on anything but an object returns end(), so a top-level array reaches this same
    // error.
    if (!manifest.is_object() || categories == manifest.end() || !categories->is_array()) {
        throw engine::Error(manifestFile.string() + ": no \"Categories\" array");
    }
    std::vector<ExpectedObject> expected;
    for (std::size_t i = 0; i < categories->size(); ++i) {
        const auto& category = (*categories)[i];
        const std::string where = manifestFile.string() + ": category " + std::to_string(i);
        if (!category.is_object()) {
            throw engine::Error(where + " is not a JSON object");
        }
        const std::string name = NameMember(category, "Category", where);
        const auto pictures = category.find("Pictures");
        if (pictures == category.end() || !pictures->is_array()) {
            throw engine::Error(where + " (" + name + ") has no \"Pictures\" array");
        }
        for (const auto& picture : *pictures) {
            if (!picture.is_object()) {
                throw engine::Error(where + " (" + name + ") has a picture that is not a JSON object");
            }
            const std::string image = NameMember(picture, "Image", where + " (" + name + "): a picture");
            expected.push_back({PictureKey(name, image), "manifest " + name});
        }
    }
    return expected;
}

std::vector<ExpectedObject> BucketCheck::OtherContent() {
    return {{"music", "music bundle"},
            {std::string(RemoteConfigDocument::Key), "remote configuration"},
            {platform::HouseAdsSettings::DefaultKey, "house ads"}};
}

std::vector<ExpectedObject> BucketCheck::FromHouseAds(const std::filesystem::path& houseAdsFile) {
    const auto text = engine::ReadFile(houseAdsFile);
    if (!text) {
        throw engine::Error(houseAdsFile.string() + " can't be read");
    }
    platform::HouseAdCatalogue catalogue;
    try {
        catalogue = platform::HouseAdCatalogue::Parse(*text);
    } catch (const engine::Error& error) {
        // Parse() is given only the text, so the file name is added to its message here.
        throw engine::Error(houseAdsFile.string() + ": " + error.what());
    }
    std::vector<ExpectedObject> expected;
    for (const auto& creative : catalogue.Creatives) {
        // Picture is taken as the complete key, without the category and ".jpg" that PictureKey()
        // would add.
        expected.push_back({creative.Picture, "house ad " + creative.Id});
    }
    return expected;
}

// Needs exactly one slash with text on both sides. The 5 is the slash plus ".jpg": "Nature/a.jpg"
// has its slash at 6 and size 12, above 11, but "Nature/.jpg" has size 11 and fails.
bool BucketCheck::IsPictureKey(const std::string& key) {
    const auto slash = key.find('/');
    return slash != std::string::npos && slash > 0 && key.find('/', slash + 1) == std::string::npos &&
           key.size() > slash + 5 && key.ends_with(".jpg");
}

// Keeps a reference to client, which must outlive this object.
BucketCheck::BucketCheck(const platform::S3Client& client, std::string bucket, std::string keyPrefix)
    : _client(client), _bucket(std::move(bucket)), _keyPrefix(std::move(keyPrefix)) {}

CheckSummary BucketCheck::Check(const std::vector<ExpectedObject>& expected, std::ostream& out) const {
    std::set<std::string> stored;
    for (const auto& object : _client.ListObjectsV2(_bucket, _keyPrefix)) {
        // The listing is restricted to the prefix, so each key is at least that long. The prefix
        // is cut as it stands and has to bring its own slash: with "live/", "live/Nature/a.jpg"
        // becomes "Nature/a.jpg".
        stored.insert(object.Key.substr(_keyPrefix.size()));
    }
    // One entry per key; a key both a level and the manifest name is needed once.
    std::map<std::string, std::string> wanted;
    for (const auto& object : expected) {
        // emplace() leaves an existing entry alone, so a repeated key keeps its first reason and
        // can gain another: "level 7, manifest Nature".
        auto [entry, added] = wanted.emplace(object.Key, object.Reason);
        if (!added && entry->second.find(object.Reason) == std::string::npos) {
            entry->second += ", " + object.Reason;
        }
    }

    CheckSummary summary;
    // Counted after merging, so two levels sharing a picture add one; the present count printed
    // below is this minus the missing ones.
    summary.Expected = static_cast<int>(wanted.size());
    for (const auto& [key, reason] : wanted) {
        if (!stored.contains(key)) {
            summary.Missing.push_back(key);
            out << "missing " << _keyPrefix << key << " (" << reason << ")\n";
        }
    }
    for (const auto& key : stored) {
        // Objects not shaped like a picture key, such as the "music" bundle, are never reported as
        // extra, even when expected doesn't name them.
        if (IsPictureKey(key) && !wanted.contains(key)) {
            summary.Extra.push_back(key);
            out << "extra   " << _keyPrefix << key << " (no level or manifest entry names it)\n";
        }
    }
    out << "check: bucket " << _bucket << (_keyPrefix.empty() ? "" : " under " + _keyPrefix) << ": "
        << summary.Expected - static_cast<int>(summary.Missing.size()) << " of " << summary.Expected
        << " expected objects present, " << summary.Missing.size() << " missing, " << summary.Extra.size()
        << " extra pictures\n";
    return summary;
}

}  // namespace tessera::tools
