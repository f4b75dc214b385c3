#pragma once
// Linked GL programs kept between runs, so that a start does not compile the shaders the last
// one compiled. Each program's binary (as the driver hands it out) is a file in the data
// directory's cache, named after a hash of the driver and the program's sources, and holding both
// again: a file is used only by the same driver (vendor, renderer, version) for the same sources.
// A file that does not check out (short, damaged, another driver's, refused by the driver) is
// removed and the program compiled from its sources as if there had been none; nothing here ever
// stops a start. Drivers that give out no binaries (no binary format) are simply not cached.
//
// Device code: GL calls on the context's thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/IRenderDevice.h"

namespace tessera::engine {

class ProgramBinaryCache {
public:
    // Files go to directory (made on the first store); driver names the GL that made them.
    ProgramBinaryCache(std::filesystem::path directory, std::string driver);

    // The data directory's cache for the current context, unless the setting
    // "ProgramBinaryCache" is "false" or the driver has no binary format.
    static std::unique_ptr<ProgramBinaryCache> ForCurrentContext();
    // The current context's vendor, renderer and version, one line.
    static std::string CurrentDriver();

    // A program made from the stored binary of these sources, or 0: none is stored, or the file
    // did not check out (it is then removed).
    std::uint32_t TryLoad(const ProgramSource& source);
    // Keeps a linked program's binary for the next run. A failure is logged once, never thrown.
    void Store(const ProgramSource& source, std::uint32_t program);

    // Where these sources' binary is kept.
    std::filesystem::path FileFor(const ProgramSource& source) const;

    struct Counts {
        int Loaded = 0;    // programs made from a stored binary
        int Stored = 0;    // binaries written
        int Rejected = 0;  // files that did not check out, removed
    };
    const Counts& Statistics() const { return _counts; }

private:
    std::string Identity(const ProgramSource& source) const;
    void Reject(const std::filesystem::path& file, const std::string& why);

    std::filesystem::path _directory;
    std::string _driver;
    Counts _counts;
    bool _storeFailureReported = false;
};

}  // namespace tessera::engine
