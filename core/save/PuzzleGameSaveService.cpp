#include "core/save/PuzzleGameSaveService.h"

#include <string>

#include "engine/runtime/Log.h"

namespace tessera::core {

PuzzleGameSaveService::PuzzleGameSaveService() {
    if (_version.Data().Version < _currentVersion) {
        DropOutdatedPuzzles();
    }
}

void PuzzleGameSaveService::DropOutdatedPuzzles() {
    const std::uint32_t storedVersion = _version.Data().Version;
    // A player's puzzles are never dropped beyond recovery: their text stays under a backup key. A
    // damaged list was kept already when it was read.
    if (!_puzzleStates.Data().empty() && !_puzzleStates.StartedFromDamagedText()) {
        const std::string text = engine::PreferenceStore::Default().GetString(_puzzleStates.Key());
        const std::string backup =
            SaveGameUtils::KeepBackup(_puzzleStates.Key(), "v" + std::to_string(storedVersion), text);
        engine::Log::Warning("Saved puzzles of format version " + std::to_string(storedVersion) +
                             " are dropped; their text is kept under \"" + backup + "\"");
    }
    _puzzleStates.Data().clear();
    _version.Data().Version = _currentVersion;
    _puzzleStates.Flush();
    _version.Flush();
}

}  // namespace tessera::core
