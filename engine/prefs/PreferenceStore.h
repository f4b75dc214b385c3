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

    // A store that keeps its keys in memory only, for a run that can't use its file; `reason` says
    // why (the path and the cause).
    static std::unique_ptr<PreferenceStore> InMemory(std::string reason);

    // The game's store: "preferences.db" in the data directory, opened on first use. When that file
    // can't be used (a folder or a broken link in its place, a data directory that can't be read or
    // written), the run goes on with an in-memory store, logs why once, and leaves the file as it is.
    static PreferenceStore& Default();
    // Closes the game's store (tests that switch data directories).
    static void ResetDefault();

    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    std::optional<std::string> TryGetString(const std::string& key) const;

    void SetInt(const std::string& key, int value);
    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::optional<int> TryGetInt(const std::string& key) const;

    // Whatever the key holds, as text: text as it is, an integer or a real in decimal. For keeping a
    // value of the wrong kind (a hand-edited file) before it is replaced.
    std::optional<std::string> TryGetAsText(const std::string& key) const;

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    const std::filesystem::path& File() const { return _file; }
    // True when nothing set outlives the run; UnsavedReason() then says why.
    bool KeepsInMemoryOnly() const { return !_unsavedReason.empty(); }
    const std::string& UnsavedReason() const { return _unsavedReason; }

private:
    struct Statements;
    struct InMemoryTag {};

    PreferenceStore(InMemoryTag, std::string reason);

    // Opens the file, setting a damaged one aside once and starting over.
    void Open();
    // One attempt: connection, integrity check, journal settings, table and statements.
    void Connect();
    // The table and the statements, on an open connection.
    void Prepare();
    // Throws a damage error when the file is some other program's database.
    void CheckLayout();
    void Close();
    // Moves the damaged file and the journal files it came with (suffixes) aside and logs why.
    void SetAside(const std::string& reason, const std::vector<std::string>& journalsFound);

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    std::unique_ptr<Statements> _statements;
    std::string _unsavedReason;
};

}  // namespace tessera::engine
