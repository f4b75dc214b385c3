/*
 * Sends each log line to stderr, an optional file and the live captures, with known secrets masked
 * first. All of them share one process-wide state, and its mutex is held for a whole write, so
 * lines from several threads keep the same order in every sink. Captures add and remove themselves
 * in that state, and each guards its own lines with a second mutex, which a write takes after the
 * first.
 */
#include "engine/runtime/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace tessera::engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    LogLevel consoleLevel = LogLevel::Info;
    std::vector<std::string> secrets;
    std::vector<LogCapture*> captures;
};

// A function-local static is built on first use, and its initialization is thread-safe, so logging
// works even from other static constructors.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

std::string Masked(std::string_view text, const std::vector<std::string>& secrets) {
    std::string result(text);
    for (const auto& secret : secrets) {
        // An empty string matches at every position, so the loop below would insert masks without
        // end.
        if (secret.empty()) {
            continue;
        }
        for (std::size_t at = result.find(secret); at != std::string::npos; at = result.find(secret, at)) {
            result.replace(at, secret.size(), "***");
            // Steps past the mask just written, so a secret such as "*" is not found again inside
            // it. With the secret "abc", "x abc y" matches at 2, becomes "x *** y" and the search
            // goes on from 5.
            at += 3;
        }
    }
    return result;
}

std::string Timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const std::string line = Masked(text, state.secrets);
    // Relies on LogLevel being declared from least to most severe; the level limits stderr alone,
    // while the file and the captures get the line regardless.
    if (level >= state.consoleLevel) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.c_str());
    }
    if (state.file.is_open()) {
        state.file << Timestamp() << " [" << LevelName(level) << "] " << line << '\n';
        state.file.flush();
    }
    for (LogCapture* capture : state.captures) {
        capture->Append({level, line});
    }
}

void Log::OpenFile(const std::filesystem::path& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Opening a stream that is already open fails, so the old file is closed first. If none was
    // open, close sets the fail bit, which a successful open clears again.
    state.file.close();
    state.file.open(path, std::ios::app);
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.file.close();
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleLevel = level;
}

void Log::AddSecret(std::string secret) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (!secret.empty()) {
        state.secrets.push_back(std::move(secret));
    }
}

void Log::ClearSecrets() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.secrets.clear();
}

LogCapture::LogCapture() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& state = State();
    // Waits for a write in progress, so no thread can still be appending to this capture once it
    // is off the list.
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, this);
}

void LogCapture::Append(const LogLine& line) {
    std::lock_guard lock(_mutex);
    _lines.push_back(line);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

std::vector<std::string> LogCapture::Errors() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> errors;
    for (const auto& line : _lines) {
        if (line.Level == LogLevel::Error) {
            errors.push_back(line.Text);
        }
    }
    return errors;
}

int LogCapture::ErrorCount() const {
    // Takes no lock here because Errors() does, and locking the same non-recursive mutex twice
    // would be undefined.
    return static_cast<int>(Errors().size());
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& line) { return line.Text.find(fragment) != std::string::npos; });
}

}  // namespace tessera::engine
