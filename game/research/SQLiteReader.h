#pragma once
// A forward-only reader over the rows of a statement; it owns the statement, which lives until the
// reader is released. Read() moves to the next row; the getters read the current row by column
// index (0 is the first).
#include <cstdint>
#include <string>

#include "game/research/SQLiteStatement.h"

namespace Pellaro::SQLite {

class SQLiteReader {
public:
    explicit SQLiteReader(SQLiteStatement statement);
    SQLiteReader(SQLiteReader&&) noexcept = default;
    SQLiteReader& operator=(SQLiteReader&&) noexcept = default;

    // False once the rows are used up (and from then on). Throws engine::DatabaseError when SQLite
    // fails while stepping.
    bool Read();
    int FieldCount() const;

    // The getters throw engine::InvalidOperationError when there is no current row,
    // engine::IndexOutOfRangeError for a column the result does not have, and GetString throws
    // engine::InvalidCastError for a NULL value.
    std::int64_t GetInt64(int column) const;
    std::string GetString(int column) const;
    bool IsNull(int column) const;

private:
    void CheckColumn(int column) const;

    SQLiteStatement statement_;
    bool onRow_ = false;
    bool finished_ = false;
};

}  // namespace Pellaro::SQLite
