#pragma once
// The base of the research tables: one SQLite file in the app data folder, copied on first use from
// the prepared database of the same name in the read-only assets folder, with its connection opened
// and closed around each use (construct, Open, operations, Close). Every action is announced on
// OnDatabaseAction and every open or close on OnDatabaseStateChange, before or after it as each
// operation says. Database failures are engine::DatabaseError carrying the message.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/research/ConnectionState.h"
#include "game/research/SQLiteConnection.h"
#include "game/research/SQLiteReader.h"
#include "game/research/SQLiteStatement.h"

namespace Pellaro::SQLite {

class SQLiteDatabase {
public:
    template <class T>
    using DatabaseEvent = engine::Event<T>;

    static constexpr std::string_view CONNECTION_PREFIX = SQLiteConnection::CONNECTION_PREFIX;

    DatabaseEvent<std::string> OnDatabaseAction;
    DatabaseEvent<ConnectionState> OnDatabaseStateChange;

    // Makes sure the working copy exists (CheckDatabaseFile); does not open it. databaseName is a
    // plain file name ("pellaro.sqlite"). Throws engine::DatabaseError "Database name is empty", for
    // a name that is not a plain file name, and for a copy that fails. overwriteStreaming has no
    // effect.
    SQLiteDatabase(std::string databaseName, bool overwritePersistent, bool overwriteStreaming);
    // Closes a connection that is still open.
    virtual ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    // Keeps an existing working copy unless overwritePersistent; otherwise copies the prepared file
    // over it, whole or not at all. Throws engine::DatabaseError naming the prepared file when it is
    // missing or unreadable, or the working copy when it cannot be written.
    void CheckDatabaseFile(bool overwritePersistent);
    // A new connection on the working copy (SQLite makes an empty file when it is missing).
    void Open();
    // Warns when the connection is not open, and closes it regardless; nothing before the first Open.
    void Close();
    // Closed before the first Open.
    ConnectionState State() const;

    // A statement on the open connection; throws engine::DatabaseError "Connection state is <state>".
    SQLiteStatement GetDbCommand(std::string_view sql);

    // The whole-table operations take the system's own table names: anything but letters, digits
    // and '_' is refused with engine::ArgumentError before anything runs. Each needs the connection
    // open (engine::DatabaseError "Connection state is <state>", or "Can not get Number of Rows.
    // Connection state is <state>" for GetNumOfRows).
    SQLiteReader GetAllData(std::string_view table_name);
    // A database error while deleting is logged, not thrown.
    void DeleteAllData(std::string_view table_name);
    void DeleteTable(std::string_view table_name);
    // One row with the count in column 0.
    SQLiteReader GetNumOfRows(std::string_view table_name);

    // Removes the working copy; warns when it is not there.
    void DeletePersistentDatabase();

    // Per-table operations; the base warns and throws engine::NotImplementedError.
    virtual SQLiteReader GetDataById(int id);
    virtual SQLiteReader GetDataByIdString(std::string str);
    virtual void DeleteDataById(int id);
    virtual void DeleteDataByString(std::string id);
    virtual SQLiteReader GetAllData();
    virtual void DeleteTable();
    virtual SQLiteReader GetNumOfRows();

    const std::string& DatabaseName() const { return _databaseName; }
    const std::string& ConnectionPath() const { return _connectionPath; }
    // The working copy: the app data folder joined with the database name.
    std::filesystem::path PersistentPath() const;
    // The prepared file: the assets folder joined with the database name.
    std::filesystem::path PreparedPath() const;

protected:
    // The open connection, for statements that span several commands (transactions).
    const SQLiteConnection& OpenConnection(std::string_view failurePrefix = {}) const;

    std::string _databaseName;
    std::string _connectionPath;
    std::unique_ptr<SQLiteConnection> _databaseConnection;

private:
    [[noreturn]] void NotImplemented(const char* operation, const char* warning) const;
    static void CheckTableName(std::string_view table_name);
};

}  // namespace Pellaro::SQLite
