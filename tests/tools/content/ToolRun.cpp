/*
 * Runs a program through the shell with its two output streams sent to files in a scratch folder,
 * waits for it to end, then reads both files into the result before the folder is removed.
 */
#include "tests/tools/content/ToolRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/ScratchDirectory.h"

namespace tessera::tools::test {
namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        // Nothing can be escaped inside single quotes, so a quote in the text closes the string,
        // adds an escaped quote and opens it again: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ToolRun RunTool(const std::string& program, const std::vector<std::string>& arguments) {
    const tests::ScratchDirectory outputs("tool-run");
    const fs::path out = outputs.File("out.txt");
    const fs::path err = outputs.File("err.txt");
    std::string command = Quote(program);
    for (const std::string& argument : arguments) {
        command += " " + Quote(argument);
    }
    command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    const int status = std::system(command.c_str());
    ToolRun run;
    // The status from system() is packed, so the exit code must be taken out of it. -1 means that
    // the shell did not exit normally.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = ReadText(out);
    run.Err = ReadText(err);
    return run;
}

}  // namespace tessera::tools::test
