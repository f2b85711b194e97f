/*
 * Fills a new SQLite database in the temporary file of a ReplacingFile, which then takes the final
 * path. The rows go through one prepared INSERT that is bound, stepped and reset for each. A throw
 * on the way finalizes the statement, closes the database and removes the temporary file, in that
 * order.
 */
#include "app/research/MergedDatabaseWriter.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <sqlite3.h>

#include "app/research/ReplacingFile.h"

namespace research {

namespace {

constexpr const char* CREATE =
    "CREATE TABLE questions (device TEXT NOT NULL, id INTEGER NOT NULL, date TEXT NOT NULL, "
    "session_id TEXT NOT NULL, chapter TEXT NOT NULL, user_id TEXT NOT NULL, question TEXT NOT NULL, "
    "pre_answer TEXT NOT NULL, post_answer TEXT NOT NULL, time_played TEXT NOT NULL)";
constexpr const char* INSERT =
    "INSERT INTO questions (device, id, date, session_id, chapter, user_id, question, pre_answer, post_answer, "
    "time_played) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// sqlite3_errmsg tells of the latest call on db, so a result has to be checked before the next
// call. SQLITE_DONE passes because a finished INSERT returns it from sqlite3_step.
void Check(sqlite3* db, int result, const std::filesystem::path& file, const char* step) {
    if (result != SQLITE_OK && result != SQLITE_DONE) {
        throw std::runtime_error("cannot write the database " + file.string() + " (" + step + "): " +
                                 sqlite3_errmsg(db));
    }
}

}  // namespace

void MergedDatabaseWriter::Write(const std::filesystem::path& path, const std::vector<ExportRow>& rows) {
    ReplacingFile file(path);
    {
        sqlite3* opened = nullptr;
        // SQLITE_OPEN_CREATE is not needed: ReplacingFile has already made the file, and SQLite
        // takes an empty file as a new database.
        const int result = sqlite3_open_v2(file.TempPath().c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
        // Owned before the result is looked at, since a failed open can still hand back a handle
        // to close.
        std::unique_ptr<sqlite3, CloseDatabase> db(opened);
        if (result != SQLITE_OK) {
            throw std::runtime_error("cannot create the database " + file.TempPath().string() + ": " +
                                     (opened != nullptr ? sqlite3_errmsg(opened) : sqlite3_errstr(result)));
        }
        Check(db.get(), sqlite3_exec(db.get(), CREATE, nullptr, nullptr, nullptr), path, "creating the table");
        Check(db.get(), sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr), path, "starting the transaction");
        sqlite3_stmt* prepared = nullptr;
        Check(db.get(), sqlite3_prepare_v2(db.get(), INSERT, -1, &prepared, nullptr), path, "preparing the insert");
        std::unique_ptr<sqlite3_stmt, FinalizeStatement> insert(prepared);
        for (const ExportRow& row : rows) {
            sqlite3_stmt* s = insert.get();
            Check(db.get(), sqlite3_bind_text(s, 1, row.device.data(), static_cast<int>(row.device.size()), SQLITE_STATIC),
                  path, "binding a value");
            Check(db.get(), sqlite3_bind_int64(s, 2, std::stoll(row[ExportRow::ID])), path, "binding a value");
            for (int column = ExportRow::DATE; column < ExportRow::COUNT; ++column) {
                const std::string& value = row.values[static_cast<std::size_t>(column)];
                // Parameters count from 1 and the first two are device and id, so DATE (1) binds
                // to 3 and TIME_PLAYED (8) to 10. SQLITE_STATIC makes no copy, so the row must
                // stay unchanged until it is stepped.
                Check(db.get(), sqlite3_bind_text(s, column + 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC),
                      path, "binding a value");
            }
            Check(db.get(), sqlite3_step(s), path, ("adding the row from " + row.Where()).c_str());
            // A stepped statement refuses new bindings until it is reset.
            Check(db.get(), sqlite3_reset(s), path, "adding a row");
        }
        // sqlite3_close returns SQLITE_BUSY while a statement is not finalized.
        insert.reset();
        Check(db.get(), sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr), path, "committing the rows");
        // Closed by hand to see the result, which CloseDatabase drops; release() keeps the deleter
        // from closing it again.
        const int closed = sqlite3_close(db.release());
        if (closed != SQLITE_OK) {
            throw std::runtime_error("cannot close the database " + path.string() + ": " + sqlite3_errstr(closed));
        }
    }
    file.Commit();
}

}  // namespace research
