#pragma once
// The key-value preference store: strings and integers under string keys, kept in one SQLite
// database in the data directory. Every set is durable when it returns, so a killed process loses
// nothing that was set. Main thread only.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace tessera::engine {

class PreferenceStore {
public:
    // Opens (or creates) the database. A damaged file is moved aside (name + ".corrupt-<time>"), an
    // error is logged, and a fresh database is started.
    explicit PreferenceStore(const std::filesystem::path& databaseFile);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The game's store: "preferences.db" in the data directory, opened on first use.
    static PreferenceStore& Default();
    // Closes the game's store (tests that switch data directories).
    static void ResetDefault();

    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    std::optional<std::string> TryGetString(const std::string& key) const;

    void SetInt(const std::string& key, int value);
    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::optional<int> TryGetInt(const std::string& key) const;

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    const std::filesystem::path& File() const { return _file; }

private:
    struct Statements;

    // Opens the file, setting a damaged one aside once and starting over.
    void Open();
    // One attempt: connection, integrity check, journal settings, table and statements.
    void Connect();
    // Throws a damage error when the file is some other program's database.
    void CheckLayout();
    void Close();
    // Moves the damaged file and the journal files it came with (suffixes) aside and logs why.
    void SetAside(const std::string& reason, const std::vector<std::string>& journalsFound);

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    std::unique_ptr<Statements> _statements;
};

}  // namespace tessera::engine
