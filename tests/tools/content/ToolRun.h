#pragma once
// Runs a content tool as a separate process, the way scripts/content does, and a scratch folder per test.
#include <filesystem>
#include <string>
#include <vector>

namespace tessera::tools::test {

struct ToolRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

ToolRun RunTool(const std::string& program, const std::vector<std::string>& arguments);

// A fresh empty folder named after the running test, removed when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace tessera::tools::test
