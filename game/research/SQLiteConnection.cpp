/*
 * Turns a checked connection string into a path, opens that file with SQLite and keeps the handle
 * in a shared pointer that each prepared statement also holds. The state field follows every open
 * and close, and Prepare relies on it to refuse work outside the Open state.
 */
#include "game/research/SQLiteConnection.h"

#include <sqlite3.h>

#include "engine/base/Errors.h"

namespace Pellaro::SQLite {

SQLiteConnection::SQLiteConnection(std::string connectionString) {
    // A bare prefix is refused too. "URI=file:/data/a.sqlite" loses its first 9 characters and
    // leaves the path "/data/a.sqlite".
    if (!connectionString.starts_with(CONNECTION_PREFIX) || connectionString.size() == CONNECTION_PREFIX.size()) {
        throw engine::DatabaseError("the connection string \"" + connectionString + "\" is not \"" +
                                    std::string(CONNECTION_PREFIX) + "\" followed by the database file's path");
    }
    path_ = connectionString.substr(CONNECTION_PREFIX.size());
}

void SQLiteConnection::Open() {
    handle_.reset();
    state_ = ConnectionState::Connecting;
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // close_v2 waits for the last statement of the handle, so whoever releases last closes it.
    std::shared_ptr<sqlite3> handle(raw, [](sqlite3* db) { sqlite3_close_v2(db); });
    // SQLite can give back a handle even when opening fails, so it is owned before this check and
    // the throw below still closes it. A null handle leaves only the result code to explain the
    // failure.
    if (result != SQLITE_OK) {
        state_ = ConnectionState::Broken;
        const std::string reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(result);
        throw engine::DatabaseError("the database " + path_ + " cannot be opened: " + reason);
    }
    sqlite3_extended_result_codes(raw, 1);
    handle_ = std::move(handle);
    state_ = ConnectionState::Open;
}

void SQLiteConnection::Close() {
    handle_.reset();
    state_ = ConnectionState::Closed;
}

SQLiteStatement SQLiteConnection::Prepare(std::string_view sql) const {
    if (state_ != ConnectionState::Open) {
        throw engine::DatabaseError("the statement \"" + std::string(sql) + "\" needs an open connection to " + path_ +
                                    "; the connection is " + engine::EnumName(state_));
    }
    return SQLiteStatement(handle_, sql);
}

void SQLiteConnection::Execute(std::string_view sql) const { Prepare(sql).Run(); }

}  // namespace Pellaro::SQLite
