// musicbundle: packs background tracks into the music bundle and lists a bundle's clips.
// Exit status: 0 done, 1 a file was bad, 2 the command line was wrong.
#include <iostream>
#include <string_view>
#include <vector>

#include "engine/audio/MusicBundleReader.h"
#include "engine/runtime/Errors.h"
#include "tools/musicbundle/MusicBundleWriter.h"

namespace {

constexpr const char* Usage =
    "usage:\n"
    "  musicbundle pack BUNDLE.zip TRACK.ogg...   tracks in playlist order become 01_name.ogg, 02_...\n"
    "  musicbundle list BUNDLE.zip                prints the clips in playlist order\n";

}  // namespace

int main(int argc, char** argv) {
    // Without arguments the command is empty, matches neither branch and ends at the usage text.
    const std::string_view command = argc > 1 ? argv[1] : "";
    try {
        // Four arguments are the program, the command, the bundle and one track, so "pack
        // BUNDLE.zip" alone counts as a wrong command line with status 2 and doesn't reach Pack.
        if (command == "pack" && argc >= 4) {
            const std::vector<std::filesystem::path> tracks(argv + 3, argv + argc);
            tessera::tools::MusicBundleWriter::Pack(tracks, argv[2]);
            std::cout << "packed " << tracks.size() << " tracks into " << argv[2] << "\n";
            return 0;
        }
        if (command == "list" && argc == 3) {
            const auto reader = tessera::engine::MusicBundleReader::FromFile(argv[2]);
            for (const auto& entry : reader.Entries()) {
                std::cout << entry.Name << " " << entry.Size << "\n";
            }
            return 0;
        }
    } catch (const tessera::engine::Error& e) {
        // Messages go to the error stream, so the output of list holds nothing but clips. Only
        // engine errors are turned into status 1 here.
        std::cerr << "musicbundle: " << e.what() << "\n";
        return 1;
    }
    std::cerr << "musicbundle: wrong command line\n" << Usage;
    return 2;
}
