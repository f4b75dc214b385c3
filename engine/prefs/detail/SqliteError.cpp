/*
 * Classes a failure as file damage by its primary code, so 267 (SQLITE_CORRUPT_VTAB) counts as 11.
 */
#include "engine/prefs/detail/SqliteError.h"

#include <sqlite3.h>

namespace tessera::engine::detail {

bool SqliteError::IsDamage() const {
    const int primary = _code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace tessera::engine::detail
