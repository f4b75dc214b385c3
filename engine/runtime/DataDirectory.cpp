/*
 * Settles the data directory on first use and replaces files whole. Path() returns the stored
 * choice, or first stores the default through Override, which makes the path absolute so that a
 * later change of working directory doesn't move it.
 */
#include "engine/runtime/DataDirectory.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/runtime/Errors.h"

namespace tessera::engine {

namespace {
std::optional<std::filesystem::path>& Chosen() {
    static std::optional<std::filesystem::path> path;
    return path;
}

std::filesystem::path DefaultPath() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("TESSERA_DATA_DIR"); env != nullptr && *env != '\0') {
        return env;
    }
    char* pref = SDL_GetPrefPath("Tessera", "Tessera");
    if (pref == nullptr) {
        throw Error(std::string("DataDirectory::Path(): no data directory: ") + SDL_GetError());
    }
    std::filesystem::path path = pref;
    SDL_free(pref);
    return path;
}
}  // namespace

const std::filesystem::path& DataDirectory::Path() {
    auto& chosen = Chosen();
    if (!chosen) {
        Override(DefaultPath());
    }
    return *chosen;
}

void DataDirectory::Override(const std::filesystem::path& path) {
    std::filesystem::create_directories(path);
    Chosen() = std::filesystem::absolute(path);
}

void DataDirectory::Reset() {
    // The next Path() works the default out again, reading the environment anew; references it
    // returned earlier must not be used after this.
    Chosen().reset();
}

void WriteFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size) {
    static std::atomic<unsigned> counter{0};
    // Process id and counter keep concurrent writers of one target apart: process 4711 writing
    // "save" twice uses "save.tmp4711-0", then "save.tmp4711-1" if no other write came between.
    const std::filesystem::path temporary =
        path.string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw Error("Can't write " + path.string() + ": " + std::system_category().message(errno));
    }
    const char* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Kept now, because close and unlink may overwrite errno.
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            throw Error("Can't write " + path.string() + ": " + std::system_category().message(error));
        }
        // write may take fewer bytes than asked; the loop goes on from there.
        written += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so that after a crash the target's name doesn't lead to content
    // that never reached the disk.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw Error("Can't write " + path.string() + ": " + std::system_category().message(error));
    }
}

void WriteFileAtomically(const std::filesystem::path& path, const std::string& text) {
    WriteFileAtomically(path, text.data(), text.size());
}

}  // namespace tessera::engine
