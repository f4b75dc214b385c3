#pragma once
// One prepared statement. Keys and values only ever reach SQL as bound parameters.
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tessera::engine::detail {

class SqliteStatement {
public:
    // Throws SqliteError when the statement does not compile against the database.
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1. A bound text must stay alive until Reset().
    void Bind(int index, std::string_view text);
    void Bind(int index, std::int64_t value);
    // True while there is a row to read; false once done. Throws SqliteError.
    bool Step();
    // Back to the start with no bindings; ends any read snapshot the statement held.
    void Reset();

    int ColumnType(int column) const;
    std::string ColumnText(int column) const;
    std::int64_t ColumnInt(int column) const;

    // Resets the statement when the scope ends, so that no statement keeps a read snapshot of the
    // database (which would stop the journal from being folded back) once a call returns.
    class Use {
    public:
        explicit Use(SqliteStatement& statement) : _statement(statement) {}
        ~Use() { _statement.Reset(); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        SqliteStatement& _statement;
    };

private:
    [[noreturn]] void Fail(int code) const;

    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
};

}  // namespace tessera::engine::detail
