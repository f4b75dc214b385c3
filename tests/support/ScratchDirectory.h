#pragma once
// A fresh directory of its own under the system's temporary folder, removed with everything in it
// when the test is done. Two at once (or two test programs at once) never share one.
#include <filesystem>
#include <string>
#include <string_view>

namespace tessera::tests {

class ScratchDirectory {
public:
    // `purpose` goes into the folder's name, to tell leftovers apart.
    explicit ScratchDirectory(std::string_view purpose = "test");
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path File(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

}  // namespace tessera::tests
