#pragma once
// A picture for eyeballing the shapes: a small generated puzzle drawn twice from the catalogue's
// shapes, each outline turned as the piece view turns it, once assembled (tabs must sit in their
// neighbours' blanks) and once pulled apart (each shape on its own).
#include <filesystem>

#include "tools/piecegen/PresetCatalogue.h"

namespace tessera::tools {

class OutlinePreview {
public:
    static void Write(const std::vector<PieceShape>& shapes, const std::filesystem::path& png,
                      int columns = 5, int rows = 4);
};

}  // namespace tessera::tools
