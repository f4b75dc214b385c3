#pragma once
// The engine's log. Error lines are the game's error log: they go to stderr and to a file in the
// data directory, and tests can capture them. Safe to call from worker threads.
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel Level;
    std::string Text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Appends every line to this file from now on (the data directory's log).
    static void OpenFile(const std::filesystem::path& path);
    static void CloseFile();
    // Lines below this level are not written to stderr (tests keep their output short).
    static void SetConsoleLevel(LogLevel level);

    // A secret (a storage key) that must never reach any sink: every occurrence is masked.
    static void AddSecret(std::string secret);
    static void ClearSecrets();
};

// Collects every line written while it lives; nested captures each see all lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Errors() const;
    int ErrorCount() const;
    bool Contains(std::string_view fragment) const;

    void Append(const LogLine& line);

private:
    mutable std::mutex _mutex;
    std::vector<LogLine> _lines;
};

}  // namespace tessera::engine
