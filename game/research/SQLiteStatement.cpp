/*
 * Wraps one prepared statement together with a share of its connection handle. Values are bound
 * first, then Run steps to the end and leaves the statement ready for another round, or Query
 * moves it into a reader that steps it on demand. Both ways go through Step, which turns SQLite's
 * failures into exceptions, and Checked guards against use after a move.
 */
#include "game/research/SQLiteStatement.h"

#include <utility>

#include <sqlite3.h>

#include "engine/base/Errors.h"
#include "game/research/SQLiteReader.h"

namespace Pellaro::SQLite {

SQLiteStatement::SQLiteStatement(std::shared_ptr<sqlite3> handle, std::string_view sql)
    : handle_(std::move(handle)), sql_(sql) {
    if (!handle_) throw engine::DatabaseError("the statement \"" + sql_ + "\" has no database connection");
    const int result = sqlite3_prepare_v2(handle_.get(), sql_.data(), static_cast<int>(sql_.size()), &statement_, nullptr);
    if (result != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        Fail("cannot be prepared");
    }
}

// The body runs before the members are released, so the statement is finalized while its handle is
// still held.
SQLiteStatement::~SQLiteStatement() { sqlite3_finalize(statement_); }

// The source is left with a null statement, which its destructor can finalize without effect.
SQLiteStatement::SQLiteStatement(SQLiteStatement&& other) noexcept
    : handle_(std::move(other.handle_)), statement_(std::exchange(other.statement_, nullptr)), sql_(std::move(other.sql_)) {}

SQLiteStatement& SQLiteStatement::operator=(SQLiteStatement&& other) noexcept {
    if (this != &other) {
        // The old statement goes first, while handle_ still holds the connection it belongs to.
        sqlite3_finalize(statement_);
        statement_ = std::exchange(other.statement_, nullptr);
        handle_ = std::move(other.handle_);
        sql_ = std::move(other.sql_);
    }
    return *this;
}

void SQLiteStatement::Bind(int position, std::string_view text) {
    // SQLITE_TRANSIENT: SQLite copies the text, so the caller's buffer may go at once.
    if (sqlite3_bind_text64(Checked(), position, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
        Fail("cannot take a value at position " + std::to_string(position));
    }
}

void SQLiteStatement::Bind(int position, std::int64_t value) {
    if (sqlite3_bind_int64(Checked(), position, value) != SQLITE_OK) {
        Fail("cannot take a value at position " + std::to_string(position));
    }
}

void SQLiteStatement::Run() {
    while (Step() == SQLITE_ROW) {
    }
    // Without this reset SQLite would refuse a Bind for the next run. When a step fails, Step has
    // already reset the statement.
    sqlite3_reset(statement_);
}

SQLiteReader SQLiteStatement::Query() {
    // Makes an emptied statement fail here and not at the reader's first Read().
    Checked();
    return SQLiteReader(std::move(*this));
}

void SQLiteStatement::Reset() { sqlite3_reset(Checked()); }

// SQLite switches autocommit off for the length of a transaction, so 0 means inside one.
bool SQLiteStatement::InTransaction() const { return handle_ && sqlite3_get_autocommit(handle_.get()) == 0; }

int SQLiteStatement::Step() {
    const int result = sqlite3_step(Checked());
    if (result == SQLITE_ROW || result == SQLITE_DONE) return result;
    // The message belongs to the failed step; reset afterwards so the statement can be run again.
    const std::string reason = sqlite3_errmsg(handle_.get());
    sqlite3_reset(statement_);
    throw engine::DatabaseError("the statement \"" + sql_ + "\" failed: " + reason);
}

sqlite3_stmt* SQLiteStatement::Checked() const {
    if (!statement_) throw engine::InvalidOperationError("the statement \"" + sql_ + "\" was handed to a reader or moved away");
    return statement_;
}

// Reads the connection's latest error, so it must be called before another SQLite call on that
// connection replaces the message.
void SQLiteStatement::Fail(const std::string& what) const {
    throw engine::DatabaseError("the statement \"" + sql_ + "\" " + what + ": " + sqlite3_errmsg(handle_.get()));
}

}  // namespace Pellaro::SQLite
