/*
 * Steps an owned statement row by row and converts the columns of the current row. Read records
 * whether there is a row, and each getter goes through CheckColumn first, so SQLite is never asked
 * for a column outside a row or beyond the result.
 */
#include "game/research/SQLiteReader.h"

#include <utility>

#include <sqlite3.h>

#include "engine/base/Errors.h"

namespace Pellaro::SQLite {

SQLiteReader::SQLiteReader(SQLiteStatement statement) : statement_(std::move(statement)) {}

bool SQLiteReader::Read() {
    // Stepping a finished statement again could start it over from the first row, so the end is
    // remembered.
    if (finished_) return false;
    onRow_ = statement_.Step() == SQLITE_ROW;
    finished_ = !onRow_;
    return onRow_;
}

// Needs no current row, so it can be asked before the first Read().
int SQLiteReader::FieldCount() const { return sqlite3_column_count(statement_.Checked()); }

std::int64_t SQLiteReader::GetInt64(int column) const {
    CheckColumn(column);
    return sqlite3_column_int64(statement_.statement_, column);
}

std::string SQLiteReader::GetString(int column) const {
    CheckColumn(column);
    if (sqlite3_column_type(statement_.statement_, column) == SQLITE_NULL) {
        throw engine::InvalidCastError("column " + std::to_string(column) + " of a row of \"" + statement_.Sql() +
                                       "\" is NULL, not text");
    }
    // The text is fetched before its byte count, so that the count belongs to the converted UTF-8
    // text. Using the count also keeps zero bytes inside the text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.statement_, column));
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_.statement_, column)));
}

bool SQLiteReader::IsNull(int column) const {
    CheckColumn(column);
    return sqlite3_column_type(statement_.statement_, column) == SQLITE_NULL;
}

void SQLiteReader::CheckColumn(int column) const {
    if (!onRow_) {
        throw engine::InvalidOperationError("the reader of \"" + statement_.Sql() +
                                            "\" is not on a row; call Read() and read while it returns true");
    }
    const int count = FieldCount();
    // With 3 columns, 0 to 2 are accepted.
    if (column < 0 || column >= count) {
        throw engine::IndexOutOfRangeError("column " + std::to_string(column) + " is not in the result of \"" +
                                           statement_.Sql() + "\", which has " + std::to_string(count) + " columns");
    }
}

}  // namespace Pellaro::SQLite
