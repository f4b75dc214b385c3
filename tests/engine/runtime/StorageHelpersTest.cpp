/*
 * Exercises the helpers that deal with files: resource lookup over a list of roots, settings built
 * up in layers, and whole-file writes. Tests that need files write them into their own
 * ScratchFiles folder and point Resources or Settings at it. Roots, settings and environment
 * variables are shared by the whole process, so a test that changes them puts them back at its
 * end. The order matters there, because Settings::Load() without a path reads Settings/Build.json
 * through the roots in force at that moment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/runtime/DataDirectory.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/Settings.h"
#include "tests/support/ScratchDirectory.h"

using namespace tessera::engine;
namespace fs = std::filesystem;

namespace {
// A scratch folder that test files are written into.
class ScratchFiles : public tessera::tests::ScratchDirectory {
public:
    ScratchFiles() : ScratchDirectory("runtime") {}
    // Parent folders are made first because an ofstream does not create directories and would only
    // fail to open. The temporary stream closes at the end of its statement, so the text can be
    // read back once Write returns.
    void Write(const fs::path& relative, const std::string& text) const {
        fs::create_directories((Path() / relative).parent_path());
        std::ofstream(Path() / relative) << text;
    }
};
}  // namespace

TEST(ResourcesTest, FirstRootThatHasThePathWinsAndExtensionsAreTriedInOrder) {
    ScratchFiles scratch;
    scratch.Write("generated/Balance/PuzzleItems.json", "[1]");
    scratch.Write("authored/Balance/PuzzleItems.json", "[2]");
    scratch.Write("authored/Balance/Levels.json", "[3]");
    const auto saved = Resources::Roots();
    // The order of the roots is their priority: PuzzleItems exists under both and gives "[1]" from
    // the first, while Levels is absent there and falls through to "[3]" in the second.
    Resources::SetRoots({scratch.Path() / "generated", scratch.Path() / "authored"});
    EXPECT_EQ(Resources::TryLoadText("Balance/PuzzleItems"), "[1]");
    EXPECT_EQ(Resources::TryLoadText("Balance/Levels"), "[3]");
    EXPECT_EQ(Resources::TryLoadText("Balance/Category"), std::nullopt);
    EXPECT_THROW(Resources::LoadText("Balance/Category"), AssetNotFoundError);
    Resources::SetRoots(saved);
}

TEST(ResourcesTest, PathsThatLeaveTheRootFindNothing) {
    ScratchFiles scratch;
    scratch.Write("secret.json", "{}");
    scratch.Write("root/Balance/Levels.json", "[]");
    const auto saved = Resources::Roots();
    Resources::SetRoot(scratch.Path() / "root");
    // A secret.json does exist beside the root, so the two paths with ".." would find it if they
    // were followed upwards.
    for (const char* path : {"../secret", "/etc/passwd", "Balance/../../secret", ""}) {
        EXPECT_EQ(Resources::TryLoadText(path), std::nullopt) << path;
    }
    Resources::SetRoots(saved);
}

TEST(SettingsTest, FileOverridesBuildDefaultsAndEnvironmentOverridesBoth) {
    ScratchFiles scratch;
    scratch.Write("settings.json",
                  R"({"StorageBucket": "from-file", "ApplicationIdentifier": "org.example.file"})");
    Settings::Load(scratch.Path() / "settings.json");
    EXPECT_EQ(Settings::Get("StorageBucket"), "from-file");
    EXPECT_EQ(Settings::ApplicationIdentifier(), "org.example.file");
    // The variable is TESSERA_ plus the setting's name in capitals. It wins without another Load,
    // so Get looks at the environment when it is called.
    setenv("TESSERA_STORAGEBUCKET", "from-env", 1);
    EXPECT_EQ(Settings::Get("StorageBucket"), "from-env");
    unsetenv("TESSERA_STORAGEBUCKET");
    // Loading without a path drops what the test's file supplied, which brings the identifier back
    // to the default.
    Settings::Load();
    EXPECT_EQ(Settings::ApplicationIdentifier(), "org.tessera.jigsaw") << "the build's default";
}

TEST(SettingsTest, TheFilesAnInstalledBuildNamesAreReadInOrderAndMissingOnesSkipped) {
    // Keys of the test's own, so that a developer's TESSERA_<KEY> variables cannot win over the files.
    ScratchFiles scratch;
    // Later files win key by key: FromUser is given three times and ends as "user", FromSystem
    // twice and ends as "system", and FromBuild stays "build" because no later file names it.
    scratch.Write("root/Settings/Build.json",
                  R"({"FromBuild": "build", "FromSystem": "build", "FromUser": "build",
                      "SettingsFiles": [")" +
                      (scratch.Path() / "etc/settings.json").string() +
                      R"(", "$XDG_CONFIG_HOME/tessera/settings.json", "$XDG_CONFIG_HOME/missing.json"]})");
    scratch.Write("etc/settings.json", R"({"FromSystem": "system", "FromUser": "system"})");
    scratch.Write("config/tessera/settings.json", R"({"FromUser": "user"})");
    const auto saved = Resources::Roots();
    Resources::SetRoot(scratch.Path() / "root");
    // Has to be set before Load, which puts its value into the listed paths.
    setenv("XDG_CONFIG_HOME", (scratch.Path() / "config").c_str(), 1);
    LogCapture log;
    Settings::Load();
    EXPECT_EQ(Settings::Get("FromBuild"), "build");
    EXPECT_EQ(Settings::Get("FromSystem"), "system");
    EXPECT_EQ(Settings::Get("FromUser"), "user");
    EXPECT_EQ(log.ErrorCount(), 0) << "a missing file is not an error";
    unsetenv("XDG_CONFIG_HOME");
    // The roots go back before the reload; the other way round, Load would read this test's
    // Build.json again.
    Resources::SetRoots(saved);
    Settings::Load();
}

TEST(SettingsTest, MalformedFileIsLoggedAndIgnored) {
    ScratchFiles scratch;
    // The JSON stops after the colon, so the parse fails: one error is logged and the defaults
    // stay in force.
    scratch.Write("broken.json", "{\"StorageBucket\": ");
    LogCapture log;
    Settings::Load(scratch.Path() / "broken.json");
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(Settings::ApplicationIdentifier(), "org.tessera.jigsaw");
    Settings::Load();
}

TEST(SettingsTest, ANumberSettingOutOfShapeFallsBackWithOneErrorThatKeepsTheValueOut) {
    struct Case {
        const char* name;
        const char* value;  // null: unset
        double expected;
        int errors;
    };
    // The minimum is inclusive, so 0 is accepted and -5 falls back to 60. The whole text has to be
    // a number, so "30fps" is refused instead of being read as 30. Unset and empty both mean that
    // no value was given, and log nothing.
    const Case cases[] = {
        {"unset", nullptr, 60.0, 0},      {"empty", "", 60.0, 0},
        {"whole", "144", 144.0, 0},       {"fraction", "29.97", 29.97, 0},
        {"the minimum", "0", 0.0, 0},     {"below the minimum", "-5", 60.0, 1},
        {"not a number", "fast", 60.0, 1}, {"trailing text", "30fps", 60.0, 1},
        {"not finite", "inf", 60.0, 1},
    };
    for (const Case& c : cases) {
        if (c.value != nullptr) {
            setenv("TESSERA_FRAMERATECAP", c.value, 1);
        } else {
            unsetenv("TESSERA_FRAMERATECAP");
        }
        // A new capture for each case, so that errors logged by earlier rows are not counted
        // again.
        LogCapture log;
        EXPECT_DOUBLE_EQ(Settings::GetNumber("FrameRateCap", 60.0, 0.0), c.expected) << c.name;
        EXPECT_EQ(log.ErrorCount(), c.errors) << c.name;
        // Testing the error count first keeps the null value of the "unset" row from being read.
        // An empty value is left out because every text contains the empty string.
        if (c.errors > 0 && c.value[0] != '\0') {
            EXPECT_FALSE(log.Contains(c.value)) << c.name << ": values stay out of the log";
            EXPECT_TRUE(log.Contains("FrameRateCap")) << c.name;
        }
    }
    unsetenv("TESSERA_FRAMERATECAP");
}

TEST(DataDirectoryTest, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    ScratchFiles scratch;
    const fs::path file = scratch.Path() / "Catsc01.jpg";
    WriteFileAtomically(file, std::string("first"));
    WriteFileAtomically(file, std::string("second, longer"));
    EXPECT_EQ(ReadFile(file), "second, longer");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(scratch.Path())) {
        ++files;
    }
    // Only the target may remain: a temporary file left by either write would raise the count
    // above 1.
    EXPECT_EQ(files, 1);
    // Unlike ScratchFiles::Write, the atomic write does not create a missing parent folder.
    EXPECT_THROW(WriteFileAtomically(scratch.Path() / "no-such-folder" / "x", std::string("y")), Error);
}
