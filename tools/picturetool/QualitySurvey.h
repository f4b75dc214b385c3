#pragma once
// Measures what each JPEG quality costs and gives on real pictures: every source is shrunk as for a
// level, encoded at each quality, decoded again, and compared with the shrunk picture (PSNR over RGB).
// The printed table is how the converter's default quality was chosen.
#include <filesystem>
#include <iosfwd>
#include <vector>

namespace tessera::tools {

class QualitySurvey {
public:
    // Returns the number of sources that could not be read (they are reported on err and left out).
    static int Run(const std::filesystem::path& sourceDir, int longestSide, const std::vector<int>& qualities,
                   std::ostream& out, std::ostream& err);
};

}  // namespace tessera::tools
