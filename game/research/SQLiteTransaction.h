#pragma once
// A write transaction on an open connection: begun at construction, kept by Commit(), rolled back
// when the object goes without a Commit() (an exception on the way out). It holds the connection's
// handle, so a connection closed meanwhile is still rolled back before SQLite lets the file go.
#include <memory>

#include "game/research/SQLiteConnection.h"

namespace Pellaro::SQLite {

class SQLiteTransaction {
public:
    // Throws engine::DatabaseError when the connection is not open or the file is locked by another
    // writer.
    explicit SQLiteTransaction(const SQLiteConnection& connection);
    ~SQLiteTransaction();
    SQLiteTransaction(const SQLiteTransaction&) = delete;
    SQLiteTransaction& operator=(const SQLiteTransaction&) = delete;

    // Throws engine::DatabaseError when SQLite cannot commit; the transaction is rolled back then.
    void Commit();

private:
    SQLiteStatement commit_;
    SQLiteStatement rollback_;
    bool open_ = false;
};

}  // namespace Pellaro::SQLite
