/*
 * Prepares, opens and empties the working copy of a research database for the table classes built
 * on it. The constructor settles the name and connection path and then provides the file; Open
 * makes a fresh connection object on it, and the table operations reach that object through
 * OpenConnection, which refuses any state but Open. Whole-table operations check the table name
 * first, then the connection, then announce themselves and run. The argument-free and by-id
 * operations do nothing here but warn and throw.
 */
#include "game/research/SQLiteDatabase.h"

#include <algorithm>
#include <system_error>

#include <fcntl.h>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PosixFile.h"
#include "game/research/AtomicFile.h"

namespace Pellaro::SQLite {
namespace {

namespace fs = std::filesystem;

// The files SQLite keeps beside a database while it writes. A journal left by a crash belongs to
// the old file: SQLite would play it back into a new copy put in its place.
constexpr const char* SIDE_FILE_SUFFIXES[] = {"-journal", "-wal", "-shm"};

// Keeps the database directly inside its folder: "pellaro.sqlite" passes, while "..", "a/b" and a
// name holding a zero byte, which would cut the path short in C calls, do not. An empty name would
// pass, so the constructor refuses it beforehand.
bool IsPlainFileName(std::string_view name) {
    return name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

SQLiteDatabase::SQLiteDatabase(std::string databaseName, bool overwritePersistent, bool /*overwriteStreaming*/) {
    if (databaseName.empty()) throw engine::DatabaseError("Database name is empty");
    if (!IsPlainFileName(databaseName)) {
        throw engine::DatabaseError("the database name \"" + databaseName +
                                    "\" is not a plain file name; name a file such as \"pellaro.sqlite\" in the "
                                    "assets folder, without folders");
    }
    _databaseName = std::move(databaseName);
    _connectionPath = std::string(CONNECTION_PREFIX) + engine::Platform::Current().AppDataPath().string() + "/" + _databaseName;
    // Has to come after the name is stored, because both the source and the target path are built
    // from it.
    CheckDatabaseFile(overwritePersistent);
}

SQLiteDatabase::~SQLiteDatabase() {
    // Close would warn about a connection that is not open, so it is called only for an open one.
    // It also runs the event listeners, and an exception leaving a destructor would end the
    // program, hence the catch.
    if (State() != ConnectionState::Open) return;
    try {
        Close();
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("closing the research database ") + _databaseName + " failed: " + error.what());
    }
}

fs::path SQLiteDatabase::PersistentPath() const { return engine::Platform::Current().AppDataPath() / _databaseName; }

fs::path SQLiteDatabase::PreparedPath() const { return engine::Platform::Current().AssetsPath() / _databaseName; }

void SQLiteDatabase::CheckDatabaseFile(bool overwritePersistent) {
    const fs::path source = PreparedPath();
    const fs::path target = PersistentPath();
    std::error_code error;
    if (fs::exists(target, error) && !overwritePersistent) return;

    // A synchronous read of the whole prepared file; the working copy appears whole or not at all.
    engine::Log::Info("Sending Request to " + source.string());
    // The prepared file is read completely before anything beside the working copy is touched, so
    // an unreadable source leaves the old copy and its side files as they were.
    engine::PosixFile in = engine::PosixFile::Open(source, O_RDONLY);
    std::string bytes;
    if (!in.IsOpen() || !in.ReadAll(bytes)) {
        throw engine::DatabaseError("the prepared research database " + source.string() + " cannot be read (" +
                                    in.ErrorText() +
                                    "); the build makes it from content/research/schema.sql into the assets folder");
    }
    engine::Log::Info("Request Completed");
    // Done before the new copy is written, so that it never lies beside an old journal. The suffix
    // is appended to the file name itself, giving for example "pellaro.sqlite-wal". Removing a
    // file that does not exist is no error, so the loop passes when there are no side files.
    for (const char* suffix : SIDE_FILE_SUFFIXES) {
        fs::path side = target;
        side += suffix;
        fs::remove(side, error);
        if (error) {
            throw engine::DatabaseError("the research database " + target.string() + " cannot be replaced: " +
                                        side.string() + " cannot be removed (" + error.message() + ")");
        }
    }
    // Write hands back the reason as text when it fails and nothing when it succeeds.
    if (const std::optional<std::string> failure = AtomicFile::Write(target, bytes)) {
        throw engine::DatabaseError("the prepared research database cannot be copied to " + target.string() + ": " +
                                    *failure);
    }
}

void SQLiteDatabase::Open() {
    if (_connectionPath.empty()) throw engine::DatabaseError("Connection path has not been set");
    // Replaces any earlier connection object, so a reference obtained from OpenConnection before
    // this call must not be used afterwards.
    _databaseConnection = std::make_unique<SQLiteConnection>(_connectionPath);
    OnDatabaseAction.Invoke("Opening Database at " + _connectionPath);
    _databaseConnection->Open();
    // Reached only on success: a failed open throws past it, so listeners get no state event
    // although State() then gives Broken.
    OnDatabaseStateChange.Invoke(_databaseConnection->State());
}

void SQLiteDatabase::Close() {
    if (!_databaseConnection) return;
    // Only a warning, without a return: a Broken connection is still brought to Closed, and a
    // repeated Close warns and raises both events again.
    if (_databaseConnection->State() != ConnectionState::Open) {
        engine::Log::Warning("Can not close connection. Connection state is " + engine::EnumName(_databaseConnection->State()));
    }
    OnDatabaseAction.Invoke("Closing Database");
    _databaseConnection->Close();
    OnDatabaseStateChange.Invoke(_databaseConnection->State());
}

ConnectionState SQLiteDatabase::State() const {
    return _databaseConnection ? _databaseConnection->State() : ConnectionState::Closed;
}

// The prefix goes straight in front of the state message, so it has to bring its own trailing
// space. The reference stays valid until the next Open or the end of this object.
const SQLiteConnection& SQLiteDatabase::OpenConnection(std::string_view failurePrefix) const {
    if (State() != ConnectionState::Open) {
        throw engine::DatabaseError(std::string(failurePrefix) + "Connection state is " + engine::EnumName(State()));
    }
    return *_databaseConnection;
}

SQLiteStatement SQLiteDatabase::GetDbCommand(std::string_view sql) { return OpenConnection().Prepare(sql); }

// SQL cannot take a table name as a bound value, so the callers join it into the statement text,
// and this check keeps that text to a single name. "questions" passes; "questions; x" fails on the
// semicolon and the space. The ranges are spelled out so that the result does not depend on the
// locale.
void SQLiteDatabase::CheckTableName(std::string_view table_name) {
    const bool plain = !table_name.empty() && std::all_of(table_name.begin(), table_name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!plain) {
        throw engine::ArgumentError("the table name \"" + std::string(table_name) +
                                    "\" is not a plain name of letters, digits and '_'; the whole-table operations "
                                    "take the research tables' own names, such as \"questions\"");
    }
}

SQLiteReader SQLiteDatabase::GetAllData(std::string_view table_name) {
    CheckTableName(table_name);
    const SQLiteConnection& connection = OpenConnection();
    OnDatabaseAction.Invoke("Get All Data from " + std::string(table_name));
    // The reader takes over the statement, and with it a hold on the SQLite handle, so the rows
    // can still be read after Close.
    return connection.Prepare("SELECT * FROM " + std::string(table_name)).Query();
}

void SQLiteDatabase::DeleteAllData(std::string_view table_name) {
    CheckTableName(table_name);
    // Stands outside the try so that a connection that is not open still throws; only database
    // errors from the steps inside are turned into a log entry.
    const SQLiteConnection& connection = OpenConnection();
    try {
        OnDatabaseAction.Invoke("Delete All Data from " + std::string(table_name));
        connection.Execute("DELETE FROM " + std::string(table_name));
    } catch (const engine::DatabaseError& error) {
        engine::Log::Error("Failed to delete all data from " + std::string(table_name) + ":\n" + error.what());
    }
}

void SQLiteDatabase::DeleteTable(std::string_view table_name) {
    CheckTableName(table_name);
    const SQLiteConnection& connection = OpenConnection();
    OnDatabaseAction.Invoke("Delete Table " + std::string(table_name));
    // IF EXISTS lets the call succeed for a table that is already gone.
    connection.Execute("DROP TABLE IF EXISTS " + std::string(table_name));
}

SQLiteReader SQLiteDatabase::GetNumOfRows(std::string_view table_name) {
    CheckTableName(table_name);
    const SQLiteConnection& connection = OpenConnection("Can not get Number of Rows. ");
    OnDatabaseAction.Invoke("Get Number of Rows from " + std::string(table_name));
    // An empty table also gives one row, holding 0. The caller must call Read() once before taking
    // column 0.
    return connection.Prepare("SELECT COUNT (*) FROM " + std::string(table_name)).Query();
}

void SQLiteDatabase::DeletePersistentDatabase() {
    const fs::path file = PersistentPath();
    std::error_code error;
    if (!fs::exists(file, error)) {
        engine::Log::Warning("Persistant Database is already deleted.");
        return;
    }
    // A false result without an error means the file vanished after the check above, which is as
    // good as deleted.
    if (!fs::remove(file, error) && error) {
        throw engine::DatabaseError("the research database " + file.string() + " cannot be deleted: " + error.message());
    }
}

// Declared noreturn, which is why the operations below can have a return type and no return
// statement.
void SQLiteDatabase::NotImplemented(const char* operation, const char* warning) const {
    engine::Log::Warning(warning);
    throw engine::NotImplementedError(std::string(operation) + " is not offered by the table of " + _databaseName +
                                      "; call it on a table class that provides it");
}

SQLiteReader SQLiteDatabase::GetDataById(int) { NotImplemented("GetDataById", "This function is not implemnted"); }

SQLiteReader SQLiteDatabase::GetDataByIdString(std::string) {
    NotImplemented("GetDataByIdString", "This function is not implemnted");
}

void SQLiteDatabase::DeleteDataById(int) { NotImplemented("DeleteDataById", "This function is not implemented"); }

void SQLiteDatabase::DeleteDataByString(std::string) {
    NotImplemented("DeleteDataByString", "This function is not implemented");
}

// A derived class that overrides this hides the overload taking a table name, unless it brings
// that in with a using declaration; DeleteTable and GetNumOfRows behave alike.
SQLiteReader SQLiteDatabase::GetAllData() { NotImplemented("GetAllData", "This function is not implemented"); }

void SQLiteDatabase::DeleteTable() { NotImplemented("DeleteTable", "This function is not implemnted"); }

SQLiteReader SQLiteDatabase::GetNumOfRows() { NotImplemented("GetNumOfRows", "This function is not implemnted"); }

}  // namespace Pellaro::SQLite
