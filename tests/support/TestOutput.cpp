#include "tests/support/TestOutput.h"

namespace tessera::tests {

std::filesystem::path TestOutputFile(const std::string& name) {
    const std::filesystem::path folder(TESSERA_TEST_OUTPUT_DIR);
    // Made at configure time; made again here in case the build folder was cleaned since.
    std::filesystem::create_directories(folder);
    return folder / name;
}

}  // namespace tessera::tests
