/*
 * Swaps the process-wide data directory and preference store for a test's lifetime, and reads back
 * the analytics lines written meanwhile.
 */
#include "tests/support/ScratchDataDirectory.h"

#include <algorithm>
#include <fstream>

#include "engine/runtime/DataDirectory.h"

namespace tessera::tests {

ScratchDataDirectory::ScratchDataDirectory() {
    // The store is dropped along with the switch, so that the next use opens one in the scratch
    // folder.
    engine::PreferenceStore::ResetDefault();
    engine::DataDirectory::Override(_directory.Path());
}

ScratchDataDirectory::~ScratchDataDirectory() {
    // This body runs before _directory is destroyed, so the store is closed before its folder is
    // deleted.
    engine::PreferenceStore::ResetDefault();
    engine::DataDirectory::Reset();
}

std::vector<std::string> ScratchDataDirectory::AnalyticsEvents() const {
    // One JSON line per event: {"time":"...","event":"Name",...}.
    static const std::string Field = "\"event\":\"";
    std::ifstream in(Path() / "analytics.jsonl");
    std::vector<std::string> events;
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find(Field);
        if (at != std::string::npos) {
            const auto from = at + Field.size();
            // Takes the text up to the next quote. Lines without the field are skipped, and a
            // missing file gives an empty list.
            events.push_back(line.substr(from, line.find('"', from) - from));
        }
    }
    return events;
}

int ScratchDataDirectory::AnalyticsCount(const std::string& event) const {
    const std::vector<std::string> events = AnalyticsEvents();
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

}  // namespace tessera::tests
