// The game's store when its file can't be used: the run goes on in memory, says why once, and
// leaves whatever is in the data directory exactly as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/DataDirectory.h"
#include "engine/runtime/Log.h"
#include "tests/support/ScratchDirectory.h"

namespace tessera::engine {
namespace {

namespace fs = std::filesystem;
using tests::ScratchDirectory;

// Every entry under the folder with what it is (kind, size, link target), to show nothing changed.
std::map<std::string, std::string> Listing(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Looks at the entry itself and doesn't follow links, so a broken link is listed as a link
        // with its target.
        const fs::file_status status = entry.symlink_status();
        std::string what = std::to_string(static_cast<int>(status.type()));
        if (fs::is_symlink(status)) {
            what += " -> " + fs::read_symlink(entry.path()).string();
        } else if (fs::is_regular_file(status)) {
            what += " " + std::to_string(fs::file_size(entry.path()));
        }
        // Relative paths as keys in a sorted map make two listings comparable whatever order the
        // folder is walked in.
        entries[fs::relative(entry.path(), folder).string()] = what;
    }
    return entries;
}

// Taking away the right to read or write a folder means nothing to root, which this test may run
// as: there the store is opened under an unprivileged effective user.
class UnprivilegedScope {
public:
    // Lowers only the effective user, so the real user stays root and the destructor can switch
    // back. For any other user the scope does nothing. A constructor can't use ASSERT, so a failed
    // switch is recorded and the test carries on.
    UnprivilegedScope() : _wasRoot(::geteuid() == 0) {
        if (_wasRoot && ::seteuid(65534) != 0) {
            ADD_FAILURE() << "can't leave root for the test";
        }
    }
    // Runs on every way out of the block, including the early return of a failed ASSERT, so later
    // tests don't stay unprivileged.
    ~UnprivilegedScope() {
        if (_wasRoot) {
            (void)::seteuid(0);
        }
    }
    // A copy would bring root back when it died, while the first scope was still meant to hold.
    UnprivilegedScope(const UnprivilegedScope&) = delete;
    UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;

private:
    // Remembered from before the switch, since the effective user no longer reads as 0 afterwards.
    bool _wasRoot;
};

// Cause is a piece of text that must appear both in the store's reason and in the logged error.
// Unprivileged marks the cases that work through folder permissions, which root would pass
// straight through.
struct FallbackCase {
    const char* Name;
    // Makes the data directory unusable; `file` is where the store's file belongs.
    std::function<void(const fs::path& data, const fs::path& file)> Spoil;
    const char* Cause;
    bool Unprivileged;
};

class PreferenceStoreFallbackTest : public ::testing::TestWithParam<FallbackCase> {
protected:
    // Dropping the default store makes the next Default() open afresh under the overridden
    // directory, not reuse one that an earlier test opened.
    void SetUp() override {
        fs::permissions(_root.Path(), fs::perms::all);  // reachable by the unprivileged user
        DataDirectory::Override(_data);
        PreferenceStore::ResetDefault();
    }
    // Lets go of the store before the directory setting it was opened under. The permissions are
    // given back here too because a failed ASSERT leaves the test before it does so itself.
    void TearDown() override {
        PreferenceStore::ResetDefault();
        DataDirectory::Reset();
        fs::permissions(_data, fs::perms::owner_all);
    }

    ScratchDirectory _root{"prefs-fallback"};
    // Built from _root, so it must be declared after it. Being a subfolder, it can lose its
    // permissions while its parent stays reachable.
    fs::path _data = _root.Path() / "data";
};

TEST_P(PreferenceStoreFallbackTest, RunGoesOnInMemoryLogsWhyAndTouchesNoFile) {
    const FallbackCase& c = GetParam();
    const fs::path file = _data / "preferences.db";
    c.Spoil(_data, file);
    // Taken after the spoiling, so it is the spoiled state that has to survive unchanged.
    const auto before = Listing(_data);

    LogCapture log;
    {
        // Optional, so that the user is lowered only for the cases that ask. The block ends the
        // scope before the log and the folder are checked.
        std::optional<UnprivilegedScope> unprivileged;
        if (c.Unprivileged) {
            unprivileged.emplace();
        }
        // The first call since the reset, so the file is tried here, under the lowered user.
        PreferenceStore& store = PreferenceStore::Default();
        ASSERT_TRUE(store.KeepsInMemoryOnly());
        EXPECT_NE(store.UnsavedReason().find(file.string()), std::string::npos) << store.UnsavedReason();
        EXPECT_NE(store.UnsavedReason().find(c.Cause), std::string::npos) << store.UnsavedReason();
        // Progress is kept for the run.
        store.SetString("LevelStates", "[1]");
        store.SetInt("Language", 3);
        EXPECT_EQ(store.GetString("LevelStates"), "[1]");
        EXPECT_EQ(store.GetInt("Language"), 3);
        // A second call must give the same object. A new one would have lost the values just set.
        EXPECT_EQ(&PreferenceStore::Default(), &store);
    }
    ASSERT_EQ(log.ErrorCount(), 1) << ::testing::PrintToString(log.Errors());
    EXPECT_NE(log.Errors()[0].find("Progress can't be saved"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(file.string()), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(c.Cause), std::string::npos) << log.Errors()[0];

    // The order matters: release the store, then make the folder readable again, then list it.
    PreferenceStore::ResetDefault();
    fs::permissions(_data, fs::perms::owner_all);
    EXPECT_EQ(Listing(_data), before);
}

INSTANTIATE_TEST_SUITE_P(
    UnusableFile, PreferenceStoreFallbackTest,
    ::testing::Values(
        FallbackCase{"FolderInPlace",
                     [](const fs::path&, const fs::path& file) { fs::create_directory(file); },
                     "Is a directory", false},
        FallbackCase{"BrokenLink",
                     [](const fs::path& data, const fs::path& file) {
                         // The link points into a folder "gone" that doesn't exist, so the file
                         // can neither be opened nor created through it.
                         fs::create_directory_symlink(data / "gone" / "elsewhere.db", file);
                     },
                     "No such file or directory", false},
        FallbackCase{"ReadOnlyFolder",
                     [](const fs::path& data, const fs::path&) {
                         // No class of user has the write bit, so the database file can't be
                         // created in the folder.
                         fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec |
                                                   fs::perms::others_read | fs::perms::others_exec);
                     },
                     "unable to open database file", true},
        FallbackCase{"ReadOnlyFolderWithAnEarlierFile",
                     [](const fs::path& data, const fs::path& file) {
                         { PreferenceStore earlier(file); earlier.SetInt("Language", 2); }
                         // The file itself stays open to everyone, so what stands in the way is
                         // the folder, where SQLite needs to put its journal.
                         fs::permissions(file, fs::perms::all);
                         fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec |
                                                   fs::perms::others_read | fs::perms::others_exec);
                     },
                     "can't open", true},
        FallbackCase{"UnreadableFolder",
                     [](const fs::path& data, const fs::path&) { fs::permissions(data, fs::perms::none); },
                     "Permission denied", true}),
    [](const ::testing::TestParamInfo<FallbackCase>& param) { return std::string(param.param.Name); });

TEST(PreferenceStoreInMemoryTest, KeepsKeysForItsLifeOnly) {
    auto store = PreferenceStore::InMemory("testing");
    EXPECT_TRUE(store->KeepsInMemoryOnly());
    EXPECT_EQ(store->UnsavedReason(), "testing");
    store->SetString("A", "b");
    EXPECT_EQ(store->GetString("A"), "b");
    // The second store is made while the first still lives, so a missing "A" shows that in-memory
    // stores share nothing.
    store = PreferenceStore::InMemory("again");
    EXPECT_FALSE(store->HasKey("A"));
}

}  // namespace
}  // namespace tessera::engine
