// The committed content data agrees with itself: the manifest names every level picture once, with
// identifiers that make valid bucket keys, and the credits the game shows cover each of them.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace tessera::tools {
namespace {

// A letter, then letters, digits and underscores: safe in bucket keys, file names and level ids.
bool IsIdentifier(const std::string& text) {
    const auto isAlpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (text.empty() || !isAlpha(text[0])) {
        return false;
    }
    for (const char c : text) {
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '_') {
            return false;
        }
    }
    return true;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ContentManifestTest, EveryCategoryHasEightPicturesWithKeysAndCredits) {
    const nlohmann::json manifest =
        nlohmann::json::parse(ReadText(TESSERA_SOURCE_DIR "/content/pictures.json"));
    const std::string credits = ReadText(TESSERA_SOURCE_DIR "/resources/Credits.txt");
    std::set<std::string> keys;
    std::set<std::string> sources;
    ASSERT_GE(manifest.at("Categories").size(), 4u);
    for (const auto& category : manifest.at("Categories")) {
        const std::string name = category.at("Category");
        EXPECT_TRUE(IsIdentifier(name)) << name;
        EXPECT_GE(category.at("Pictures").size(), 8u) << name;
        for (const auto& picture : category.at("Pictures")) {
            const std::string image = picture.at("Image");
            EXPECT_TRUE(IsIdentifier(image)) << image;
            EXPECT_TRUE(keys.insert(name + "/" + image + ".jpg").second)
                << "duplicate key " << name << "/" << image;
            EXPECT_TRUE(sources.insert(picture.at("Source").get<std::string>()).second)
                << "picture used twice";
            for (const char* field : {"Package", "License", "Author"}) {
                EXPECT_FALSE(picture.at(field).get<std::string>().empty()) << image << " " << field;
            }
            EXPECT_NE(credits.find("  " + image + ": "), std::string::npos)
                << image << " is not in the credits";
        }
    }
}

}  // namespace
}  // namespace tessera::tools
