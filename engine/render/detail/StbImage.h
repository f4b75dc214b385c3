#pragma once
// The one place that compiles stb's image code, so its warnings stay out of project code.
#include <cstdint>
#include <string>
#include <vector>

namespace tessera::engine::detail {

bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgbaTopFirst);

// The size a PNG (or any format stb reads) declares, from its header alone; false if it can't tell.
bool ReadImageSize(const std::string& path, int& width, int& height);

// Reads a PNG (or any format stb reads) as RGBA8, top row first; false if it can't.
bool ReadImage(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);

}  // namespace tessera::engine::detail
