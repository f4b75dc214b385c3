#pragma once
// Points the game's data directory (and with it the preference store) at a fresh scratch folder
// for one test, and back afterwards.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "tests/support/ScratchDirectory.h"

namespace tessera::tests {

class ScratchDataDirectory {
public:
    ScratchDataDirectory();
    ~ScratchDataDirectory();
    ScratchDataDirectory(const ScratchDataDirectory&) = delete;
    ScratchDataDirectory& operator=(const ScratchDataDirectory&) = delete;

    const std::filesystem::path& Path() const { return _directory.Path(); }
    engine::PreferenceStore& Store() { return engine::PreferenceStore::Default(); }
    // Closes the store as a quit would; the next use opens the same file again.
    void Restart() { engine::PreferenceStore::ResetDefault(); }

    // The names of the events the game's local analytics sink wrote into this folder, in order,
    // and how many of them are `event`.
    std::vector<std::string> AnalyticsEvents() const;
    int AnalyticsCount(const std::string& event) const;

private:
    ScratchDirectory _directory{"data"};
};

}  // namespace tessera::tests
