#pragma once
// The folder that tests write their screenshots to: test-output/ in the build folder (made when
// the build is configured), so that pictures of one build never mix with another's.
#include <filesystem>
#include <string>

namespace tessera::tests {

// The path of a file in the test output folder.
std::filesystem::path TestOutputFile(const std::string& name);

}  // namespace tessera::tests
