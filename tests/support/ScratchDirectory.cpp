/*
 * Makes a uniquely named temporary directory on construction and deletes it with its contents on
 * destruction.
 */
#include "tests/support/ScratchDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace tessera::tests {

ScratchDirectory::ScratchDirectory(std::string_view purpose) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("tessera-" + std::string(purpose) + "-XXXXXX")).string();
    // mkdtemp creates the directory and overwrites the six X's in place, so pattern then holds the
    // real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("Can't make a scratch directory " + pattern + ": " + std::strerror(errno));
    }
    _path = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace tessera::tests
