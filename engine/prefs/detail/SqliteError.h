#pragma once
// A failed SQLite call, with its result code so that callers can tell a damaged file (set it aside)
// from a busy or unwritable one (report it).
#include <string>

#include "engine/runtime/Errors.h"

namespace tessera::engine::detail {

class SqliteError : public Error {
public:
    SqliteError(int code, const std::string& message) : Error(message), _code(code) {}
    // The extended result code.
    int Code() const { return _code; }
    // The file is not a database or its pages do not hold together.
    bool IsDamage() const;

private:
    int _code;
};

}  // namespace tessera::engine::detail
