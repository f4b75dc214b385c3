#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/prefs/detail/SqliteError.h"
#include "engine/prefs/detail/SqliteStatement.h"
#include "engine/runtime/DataDirectory.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"

namespace tessera::engine {

using detail::SqliteError;
using detail::SqliteStatement;

namespace {

// Another copy of the game holding the file gets this long before a call gives up.
constexpr int BusyTimeoutMilliseconds = 3000;

// The value column has no declared type, so SQLite keeps each value as it was bound: text stays
// text and an integer stays an integer, which is how a key knows which kind it holds.
constexpr std::string_view CreateTable =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

const char* const JournalSuffixes[] = {"-wal", "-shm", "-journal"};

std::unique_ptr<PreferenceStore>& DefaultStore() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

void Execute(sqlite3* db, std::string_view sql) {
    SqliteStatement statement(db, sql);
    while (statement.Step()) {
    }
}

std::string FirstText(sqlite3* db, std::string_view sql) {
    SqliteStatement statement(db, sql);
    return statement.Step() ? statement.ColumnText(0) : std::string();
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    return file.string() + std::string(suffix);
}

bool ExistsWithJournals(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        return true;
    }
    for (const char* suffix : JournalSuffixes) {
        if (std::filesystem::exists(WithSuffix(file, suffix), error)) {
            return true;
        }
    }
    return false;
}

// The journal suffixes present beside the file.
std::vector<std::string> JournalsBeside(const std::filesystem::path& file) {
    std::vector<std::string> found;
    std::error_code error;
    for (const char* suffix : JournalSuffixes) {
        if (std::filesystem::exists(WithSuffix(file, suffix), error)) {
            found.emplace_back(suffix);
        }
    }
    return found;
}

// "<file>.corrupt-<unix time>", with a counter when the same second already has one.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::string stem = file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
    std::filesystem::path aside = stem;
    for (int n = 2; ExistsWithJournals(aside); ++n) {
        aside = stem + "-" + std::to_string(n);
    }
    return aside;
}

[[noreturn]] void Fail(const PreferenceStore& store, const char* method, const std::string& subject,
                       const SqliteError& error) {
    throw Error(std::string("PreferenceStore::") + method + "(): " + subject + " in " +
                store.File().string() + ": " + error.what());
}

// SQLite's text ("unable to open database file") with the system's reason, which says what is in
// the way ("Is a directory", "Permission denied", "No such file or directory" for a broken link).
std::string OpenFailure(sqlite3* db, int code) {
    if (db == nullptr) {
        return sqlite3_errstr(code);
    }
    std::string text = sqlite3_errmsg(db);
    if (const int systemError = sqlite3_system_errno(db); systemError != 0) {
        text += " (" + std::system_category().message(systemError) + ")";
    }
    return text;
}

std::string Quoted(const std::string& key) {
    return "\"" + key + "\"";
}

}  // namespace

struct PreferenceStore::Statements {
    explicit Statements(sqlite3* db)
        : Select(db, "SELECT value FROM preferences WHERE key = ?1"),
          Upsert(db,
                 "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                 "ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
          Delete(db, "DELETE FROM preferences WHERE key = ?1"),
          DeleteAll(db, "DELETE FROM preferences") {}

    SqliteStatement Select;
    SqliteStatement Upsert;
    SqliteStatement Delete;
    SqliteStatement DeleteAll;
};

PreferenceStore::PreferenceStore(const std::filesystem::path& databaseFile) : _file(databaseFile) {
    Open();
}

PreferenceStore::PreferenceStore(InMemoryTag, std::string reason)
    : _file(":memory:"), _unsavedReason(std::move(reason)) {
    try {
        const int code = sqlite3_open_v2(":memory:", &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, nullptr);
        if (code != SQLITE_OK) {
            throw SqliteError(code, sqlite3_errstr(code));
        }
        Prepare();
    } catch (const SqliteError& error) {
        Close();
        throw Error(std::string("PreferenceStore: can't make a store in memory: ") + error.what());
    }
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory(std::string reason) {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(InMemoryTag{}, std::move(reason)));
}

PreferenceStore::~PreferenceStore() {
    Close();
}

PreferenceStore& PreferenceStore::Default() {
    auto& store = DefaultStore();
    if (store) {
        return *store;
    }
    try {
        store = std::make_unique<PreferenceStore>(DataDirectory::File("preferences.db"));
    } catch (const std::exception& error) {
        // Playing on beats stopping at the loading screen; the player is told that this run's
        // progress goes when the game closes.
        std::string reason = error.what();
        Log::Error("Progress can't be saved (" + reason + "); this run keeps it in memory until the game closes");
        store = InMemory(std::move(reason));
    }
    return *store;
}

void PreferenceStore::ResetDefault() {
    DefaultStore().reset();
}

void PreferenceStore::Open() {
    if (_file.has_parent_path()) {
        std::filesystem::create_directories(_file.parent_path());
    }
    // Taken before SQLite opens the file, which may itself create an empty journal beside it.
    const std::vector<std::string> journalsFound = JournalsBeside(_file);
    for (bool firstAttempt = true;; firstAttempt = false) {
        try {
            Connect();
            return;
        } catch (const SqliteError& error) {
            if (!firstAttempt || !error.IsDamage()) {
                Close();
                throw Error("can't open " + _file.string() + ": " + error.what());
            }
            SetAside(error.what(), journalsFound);
        } catch (...) {
            Close();
            throw;
        }
    }
}

void PreferenceStore::Connect() {
    const int code = sqlite3_open_v2(
        _file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
    if (code != SQLITE_OK) {
        throw SqliteError(code, OpenFailure(_db, code));
    }
    // SQLite opens a file it may not write read-only without a word; every set would then fail.
    if (sqlite3_db_readonly(_db, "main") == 1) {
        throw SqliteError(SQLITE_READONLY, "the file can be read but not written");
    }
    sqlite3_busy_timeout(_db, BusyTimeoutMilliseconds);

    // Checked before anything is written, so a damaged file is set aside exactly as it was found.
    if (const std::string check = FirstText(_db, "PRAGMA quick_check"); check != "ok") {
        throw SqliteError(SQLITE_CORRUPT, "integrity check failed: " + check);
    }
    CheckLayout();
    // WAL with a full sync on every commit: each set is on disk when it returns, and a process
    // killed half way through a write leaves the last committed state.
    if (const std::string mode = FirstText(_db, "PRAGMA journal_mode = WAL"); mode != "wal") {
        Log::Warning("Preference store " + _file.string() + " runs in journal mode \"" + mode +
                     "\", not WAL");
    }
    Execute(_db, "PRAGMA synchronous = FULL");
    Prepare();
}

void PreferenceStore::Prepare() {
    Execute(_db, CreateTable);
    _statements = std::make_unique<Statements>(_db);
}

void PreferenceStore::CheckLayout() {
    // A sound SQLite file whose "preferences" is something else is some other program's database,
    // which this store can't use; found before anything is written to it.
    const std::string type = FirstText(_db, "SELECT type FROM sqlite_schema WHERE name = 'preferences'");
    if (type.empty()) {
        return;
    }
    try {
        if (type != "table") {
            throw SqliteError(SQLITE_ERROR, "\"preferences\" is a " + type);
        }
        SqliteStatement probe(_db, "SELECT key, value FROM preferences WHERE key = ?1");
    } catch (const SqliteError& error) {
        if ((error.Code() & 0xff) != SQLITE_ERROR) {
            throw;
        }
        throw SqliteError(SQLITE_NOTADB, std::string("not a preference database: ") + error.what());
    }
}

void PreferenceStore::Close() {
    _statements.reset();
    if (_db != nullptr) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

void PreferenceStore::SetAside(const std::string& reason, const std::vector<std::string>& journalsFound) {
    // Closing would fold the journal into the damaged file; it goes aside untouched instead.
    if (_db != nullptr) {
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    Close();

    const std::filesystem::path aside = AsideName(_file);
    std::error_code error;
    std::filesystem::rename(_file, aside, error);
    if (error) {
        throw Error("PreferenceStore: " + _file.string() + " is damaged (" + reason +
                    ") and can't be moved aside: " + error.message());
    }
    // A journal left beside the fresh file would be replayed into it. The damaged file's own
    // journals go with it; the empty ones the failed attempt made are only removed.
    for (const std::string& suffix : JournalsBeside(_file)) {
        const std::filesystem::path journal = WithSuffix(_file, suffix);
        const bool itsOwn =
            std::find(journalsFound.begin(), journalsFound.end(), suffix) != journalsFound.end();
        if (itsOwn) {
            std::filesystem::rename(journal, WithSuffix(aside, suffix), error);
        }
        if ((!itsOwn || error) && !std::filesystem::remove(journal, error)) {
            throw Error("PreferenceStore: can't move aside " + journal.string() + ": " + error.message());
        }
    }
    Log::Error("Preference store " + _file.string() + " is damaged (" + reason + "); moved it aside to " +
               aside.string() + " and started a fresh one");
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    try {
        SqliteStatement::Use use(_statements->Upsert);
        _statements->Upsert.Bind(1, key);
        _statements->Upsert.Bind(2, value);
        _statements->Upsert.Step();
    } catch (const SqliteError& error) {
        Fail(*this, "SetString", Quoted(key), error);
    }
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return TryGetString(key).value_or(defaultValue);
}

std::optional<std::string> PreferenceStore::TryGetString(const std::string& key) const {
    try {
        SqliteStatement& select = _statements->Select;
        SqliteStatement::Use use(select);
        select.Bind(1, key);
        if (!select.Step() || select.ColumnType(0) != SQLITE_TEXT) {
            return std::nullopt;
        }
        return select.ColumnText(0);
    } catch (const SqliteError& error) {
        Fail(*this, "GetString", Quoted(key), error);
    }
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    try {
        SqliteStatement::Use use(_statements->Upsert);
        _statements->Upsert.Bind(1, key);
        _statements->Upsert.Bind(2, std::int64_t{value});
        _statements->Upsert.Step();
    } catch (const SqliteError& error) {
        Fail(*this, "SetInt", Quoted(key), error);
    }
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    return TryGetInt(key).value_or(defaultValue);
}

std::optional<int> PreferenceStore::TryGetInt(const std::string& key) const {
    try {
        SqliteStatement& select = _statements->Select;
        SqliteStatement::Use use(select);
        select.Bind(1, key);
        if (!select.Step() || select.ColumnType(0) != SQLITE_INTEGER) {
            return std::nullopt;
        }
        // Only SetInt writes integers, but a file edited by hand may hold a wider one.
        const std::int64_t value = select.ColumnInt(0);
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(value);
    } catch (const SqliteError& error) {
        Fail(*this, "GetInt", Quoted(key), error);
    }
}

std::optional<std::string> PreferenceStore::TryGetAsText(const std::string& key) const {
    try {
        SqliteStatement& select = _statements->Select;
        SqliteStatement::Use use(select);
        select.Bind(1, key);
        if (!select.Step()) {
            return std::nullopt;
        }
        return select.ColumnText(0);
    } catch (const SqliteError& error) {
        Fail(*this, "TryGetAsText", Quoted(key), error);
    }
}

bool PreferenceStore::HasKey(const std::string& key) const {
    try {
        SqliteStatement::Use use(_statements->Select);
        _statements->Select.Bind(1, key);
        return _statements->Select.Step();
    } catch (const SqliteError& error) {
        Fail(*this, "HasKey", Quoted(key), error);
    }
}

void PreferenceStore::DeleteKey(const std::string& key) {
    try {
        SqliteStatement::Use use(_statements->Delete);
        _statements->Delete.Bind(1, key);
        _statements->Delete.Step();
    } catch (const SqliteError& error) {
        Fail(*this, "DeleteKey", Quoted(key), error);
    }
}

void PreferenceStore::DeleteAll() {
    try {
        SqliteStatement::Use use(_statements->DeleteAll);
        _statements->DeleteAll.Step();
    } catch (const SqliteError& error) {
        Fail(*this, "DeleteAll", "every key", error);
    }
}

}  // namespace tessera::engine
