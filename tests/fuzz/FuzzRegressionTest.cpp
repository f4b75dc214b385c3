// Every input kept under tests/fuzz/corpus/<target>/ (the seeds and each input a fuzzer found
// trouble with, mended since) goes through its target again, under whichever compiler and
// sanitizers this build has.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fuzz/FuzzTargets.h"

namespace fs = std::filesystem;

namespace {
const fs::path kCorpus = fs::path(TESSERA_SOURCE_DIR) / "tests" / "fuzz" / "corpus";

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzRegressionTest, EveryKeptInputGoesThroughItsTargetCleanly) {
    int inputs = 0;
    for (const auto& folder : fs::directory_iterator(kCorpus)) {
        const auto target = tessera::fuzz::FindTarget(folder.path().filename().string());
        ASSERT_NE(target, nullptr) << "no fuzz target for " << folder.path();
        for (const auto& file : fs::directory_iterator(folder.path())) {
            SCOPED_TRACE(file.path().string());
            const auto bytes = ReadBytes(file.path());
            EXPECT_NO_THROW(target(bytes.data(), bytes.size()));
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0) << "the corpus folders are empty";
}
}  // namespace
