#pragma once
// Runs a content tool as a separate process, the way scripts/content does.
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

}  // namespace tessera::tools::test
