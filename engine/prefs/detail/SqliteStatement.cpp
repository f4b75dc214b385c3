/*
 * Runs one prepared statement through its life: compiled by the constructor, then bound, stepped,
 * read and reset as often as needed, and finalized by the destructor. Column values belong to the
 * current row, so they are read after Step() returns true and before the next Step() or Reset().
 * Failures from preparing, binding and stepping leave through Fail() as SqliteError.
 */
#include "engine/prefs/detail/SqliteStatement.h"

#include <sqlite3.h>

#include "engine/prefs/detail/SqliteError.h"

namespace tessera::engine::detail {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : _db(db) {
    // On failure SQLite leaves _statement null, so nothing leaks although the destructor won't
    // run.
    const int code = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &_statement, nullptr);
    if (code != SQLITE_OK) {
        Fail(code);
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(_statement);
}

void SqliteStatement::Bind(int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
    const char* data = text.data() != nullptr ? text.data() : "";
    const int code = sqlite3_bind_text64(_statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (code != SQLITE_OK) {
        Fail(code);
    }
}

void SqliteStatement::Bind(int index, std::int64_t value) {
    const int code = sqlite3_bind_int64(_statement, index, value);
    if (code != SQLITE_OK) {
        Fail(code);
    }
}

bool SqliteStatement::Step() {
    const int code = sqlite3_step(_statement);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    Fail(code);
}

void SqliteStatement::Reset() {
    // The result only repeats a failure Step() has already thrown. Resetting keeps the bindings,
    // so they are cleared separately, lest a pointer to dead text stay bound.
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
}

int SqliteStatement::ColumnType(int column) const {
    return sqlite3_column_type(_statement, column);
}

std::string SqliteStatement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    // Asked after the text call, whose conversion can change the byte count.
    const int size = sqlite3_column_bytes(_statement, column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::int64_t SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int64(_statement, column);
}

void SqliteStatement::Fail(int code) const {
    throw SqliteError(code, _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(code));
}

}  // namespace tessera::engine::detail
