/*
 * Turns an authored path into a file's contents by searching an ordered list of root folders.
 * Roots() fills the list on first use unless SetRoot or SetRoots has already chosen one, and keeps
 * it until one of them replaces it. The loaders use Find to pick the file and ReadFile to read it
 * whole; contents are not cached, so each load goes back to the disk.
 */
#include "engine/runtime/Resources.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/runtime/Errors.h"

namespace tessera::engine {

namespace {
std::optional<std::vector<std::filesystem::path>>& ChosenRoots() {
    static std::optional<std::vector<std::filesystem::path>> roots;
    return roots;
}

std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty path means the link could not be read. DefaultRoots tests for it, since joining
    // onto it would give a path relative to the working directory.
    return error ? std::filesystem::path{} : exe.parent_path();
}

std::vector<std::filesystem::path> DefaultRoots() {
    if (const char* env = std::getenv("TESSERA_RESOURCES"); env != nullptr && *env != '\0') {
        // The variable replaces the whole default list, and the folder is not checked for
        // existence.
        return {env};
    }
    const auto exeDir = ExecutableDirectory();
    const auto installed = exeDir / ".." / "share" / "tessera" / "resources";
    std::error_code error;
    if (!exeDir.empty() && std::filesystem::is_directory(installed, error)) {
        // Resolves the "..": /usr/bin/../share/tessera/resources becomes
        // /usr/share/tessera/resources.
        return {std::filesystem::weakly_canonical(installed)};
    }
    return {std::filesystem::path(TESSERA_GENERATED_RESOURCES_DIR),
            std::filesystem::path(TESSERA_SOURCE_DIR) / "resources"};
}

// Resource paths are authored names; refuse anything that could step outside the root.
bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') {
        return false;
    }
    // Whole components are compared, so "a/../b" is refused while "a..b" passes.
    std::filesystem::path p{std::string(path)};
    for (const auto& part : p) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}
}  // namespace

const std::vector<std::filesystem::path>& Resources::Roots() {
    auto& roots = ChosenRoots();
    if (!roots) {
        roots = DefaultRoots();
    }
    return *roots;
}

const std::filesystem::path& Resources::Root() {
    // The last root, which in a build tree is the source resources folder. The list must not be
    // empty.
    return Roots().back();
}

void Resources::SetRoot(const std::filesystem::path& root) {
    ChosenRoots() = std::vector{root};
}

void Resources::SetRoots(std::vector<std::filesystem::path> roots) {
    ChosenRoots() = std::move(roots);
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path,
                                                     const std::vector<std::string>& extensions) {
    if (!IsSafeRelativePath(path)) {
        return std::nullopt;
    }
    // Roots are the outer loop: x.txt in the first root beats x.json in the second.
    for (const auto& root : Roots()) {
        for (const auto& extension : extensions) {
            std::filesystem::path candidate = root / (std::string(path) + extension);
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error)) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::TryLoadText(std::string_view path) {
    // The empty extension comes last, for paths that already carry their own.
    auto file = Find(path, {".json", ".txt", ""});
    if (!file) {
        return std::nullopt;
    }
    return ReadFile(*file);
}

std::string Resources::LoadText(std::string_view path) {
    auto text = TryLoadText(path);
    if (!text) {
        // A refused path and a file that can't be opened end here too.
        throw AssetNotFoundError("Resource not found: " + std::string(path));
    }
    return *text;
}

std::optional<std::vector<unsigned char>> Resources::TryLoadBytes(
    std::string_view path, const std::vector<std::string>& extensions) {
    auto file = Find(path, extensions);
    if (!file) {
        return std::nullopt;
    }
    auto text = ReadFile(*file);
    if (!text) {
        return std::nullopt;
    }
    return std::vector<unsigned char>(text->begin(), text->end());
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file gives an empty string, not nullopt.
    return buffer.str();
}

}  // namespace tessera::engine
