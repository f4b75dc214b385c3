#include "tests/support/ScratchDataDirectory.h"

#include "engine/runtime/DataDirectory.h"

namespace tessera::tests {

ScratchDataDirectory::ScratchDataDirectory() {
    engine::PreferenceStore::ResetDefault();
    engine::DataDirectory::Override(_directory.Path());
}

ScratchDataDirectory::~ScratchDataDirectory() {
    engine::PreferenceStore::ResetDefault();
    engine::DataDirectory::Reset();
}

}  // namespace tessera::tests
