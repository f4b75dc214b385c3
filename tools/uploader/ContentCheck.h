#pragma once
// Looks at a file before it goes to the bucket, so that a broken picture, bundle or document is
// refused here rather than found by the game: pictures must decode, the bundle must open with its
// clips, the remote configuration must name known ad kinds, the house ads document must read as
// the desktop's ads platform reads it.
#include <cstdint>
#include <vector>

#include "tools/uploader/ContentItem.h"

namespace tessera::tools {

class ContentCheck {
public:
    // Throws tessera::engine::Error with the reason.
    static void Check(ContentKind kind, const std::vector<std::uint8_t>& bytes);
};

}  // namespace tessera::tools
