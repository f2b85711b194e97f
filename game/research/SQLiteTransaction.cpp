#include "game/research/SQLiteTransaction.h"

#include "engine/base/Errors.h"
#include "engine/base/Log.h"

namespace Pellaro::SQLite {

// Both ends are prepared before the transaction begins, so ending it needs no new statement on a
// connection that may have been closed in between.
SQLiteTransaction::SQLiteTransaction(const SQLiteConnection& connection)
    : commit_(connection.Prepare("COMMIT")), rollback_(connection.Prepare("ROLLBACK")) {
    connection.Execute("BEGIN IMMEDIATE");
    open_ = true;
}

SQLiteTransaction::~SQLiteTransaction() {
    // Some failures (a full disk, a broken file) end the transaction inside SQLite already.
    if (!open_ || !rollback_.InTransaction()) return;
    try {
        rollback_.Run();
    } catch (const engine::Error& error) {
        // SQLite rolls back on its own when the handle closes; the log keeps why it had to.
        engine::Log::Error(std::string("a research database transaction could not be rolled back: ") + error.what());
    }
}

void SQLiteTransaction::Commit() {
    commit_.Run();
    open_ = false;
}

}  // namespace Pellaro::SQLite
