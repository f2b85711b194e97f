#pragma once
// One SQLite connection, opened by a connection string of the form "URI=file:<path>" (the path is
// taken as it stands, never as a URI with options). Closing releases this object's hold on the
// SQLite handle; statements and readers made from it keep the handle alive until they are released,
// so a reader in the caller's hand stays readable. Used from one thread.
#include <memory>
#include <string>
#include <string_view>

#include "game/research/ConnectionState.h"
#include "game/research/SQLiteStatement.h"

struct sqlite3;

namespace Pellaro::SQLite {

class SQLiteConnection {
public:
    static constexpr std::string_view CONNECTION_PREFIX = "URI=file:";

    // Does not open. Throws engine::DatabaseError when the string is not "URI=file:" and a path.
    explicit SQLiteConnection(std::string connectionString);
    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;

    // Opens the file for reading and writing, creating it when it is missing. Throws
    // engine::DatabaseError with SQLite's reason; the state is then Broken.
    void Open();
    // Closed afterwards, whatever the state was.
    void Close();
    ConnectionState State() const { return state_; }
    const std::string& Path() const { return path_; }

    // A statement on the open connection. Throws engine::DatabaseError when the connection is not
    // open or SQLite refuses the text.
    SQLiteStatement Prepare(std::string_view sql) const;
    // Runs one statement that takes no values and returns no rows (BEGIN, COMMIT, ...).
    void Execute(std::string_view sql) const;

private:
    std::string path_;
    std::shared_ptr<sqlite3> handle_;
    ConnectionState state_ = ConnectionState::Closed;
};

}  // namespace Pellaro::SQLite
