#pragma once
// A small content folder made at test time, laid out as scripts/content lays out content-build:
// pictures/<Category>/<Image>.jpg, music.zip, and the remote configuration and house ads documents
// beside them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessera::tools::test {

struct SmallContent {
    std::filesystem::path ContentDirectory;
    std::filesystem::path RemoteConfig;
    std::filesystem::path HouseAds;
    // The picture keys, "Category/Image.jpg", in key order.
    std::vector<std::string> PictureKeys;
};

// Two categories of two pictures each; seed changes the pixels (and so the bytes) of every picture.
SmallContent MakeSmallContent(const std::filesystem::path& root, int seed = 0);

std::vector<std::uint8_t> SmallJpeg(int seed);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

}  // namespace tessera::tools::test
