#pragma once
// Points the game's data directory (and with it the preference store) at a fresh temporary folder.
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/DataDirectory.h"
#include "tests/engine/prefs/TempDirectory.h"

namespace tessera::tests {

class ScratchDataDirectory {
public:
    ScratchDataDirectory() {
        engine::PreferenceStore::ResetDefault();
        engine::DataDirectory::Override(_directory.Path());
    }
    ~ScratchDataDirectory() {
        engine::PreferenceStore::ResetDefault();
        engine::DataDirectory::Reset();
    }
    ScratchDataDirectory(const ScratchDataDirectory&) = delete;
    ScratchDataDirectory& operator=(const ScratchDataDirectory&) = delete;

    engine::PreferenceStore& Store() { return engine::PreferenceStore::Default(); }
    // Closes the store as a quit would; the next use opens the same file again.
    void Restart() { engine::PreferenceStore::ResetDefault(); }

private:
    TempDirectory _directory;
};

}  // namespace tessera::tests
