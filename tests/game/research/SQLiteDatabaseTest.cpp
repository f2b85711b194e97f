/*
 * Exercises the research database from the moment its working copy is made until it is closed,
 * deleted or destroyed. The constructor copies the prepared file from the assets folder into an
 * app data folder that starts empty, and queries then need Open, as a closed connection throws.
 * Tests attach the recorder at the point from which announcements matter, so the expected event
 * lists leave out earlier setup. Announcements and log lines are kept apart: the first land in one
 * ordered list, the second in the log capture, and many tests check both.
 */
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "game/research/AtomicFile.h"
#include "game/research/ProfileTable.h"
#include "game/research/QuestionTable.h"
#include "game/research/SQLiteDatabase.h"
#include "tests/game/research/ResearchDbRig.h"

namespace researchtest {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using Pellaro::ProfileTable;
using Pellaro::SQLite::SQLiteDatabase;
using Pellaro::SQLite::SQLiteReader;

using SQLiteDatabaseTest = ResearchDbRig;

// The count comes back as a reader standing before its single row, so Read has to run before the
// column is taken. On a recorded table each call also adds a "Get Number of Rows from ..." event,
// which the expected lists and the order of checks must allow for.
std::int64_t Count(SQLiteDatabase& table, const char* name) {
    SQLiteReader reader = table.GetNumOfRows(name);
    EXPECT_TRUE(reader.Read());
    return reader.GetInt64(0);
}

std::vector<std::string> ColumnNames(SQLiteDatabase& table, const std::string& name) {
    std::vector<std::string> names;
    Pellaro::SQLite::SQLiteStatement statement = table.GetDbCommand("SELECT name FROM pragma_table_info(?1) ORDER BY cid");
    statement.Bind(1, name);
    SQLiteReader rows = statement.Query();
    while (rows.Read()) names.push_back(rows.GetString(0));
    return names;
}

TEST_F(SQLiteDatabaseTest, AFreshInstallCopiesThePreparedFileWithItsTables) {
    ASSERT_FALSE(fs::exists(WorkingCopy()));
    QuestionTable table(DATABASE, false);

    ASSERT_TRUE(fs::exists(WorkingCopy()));
    // Compared byte for byte before Open, so the check covers the copy alone and nothing a
    // connection might write afterwards.
    EXPECT_EQ(ReadFile(WorkingCopy()), ReadFile(fs::path(CROSSWAY_CONTENT_DIR) / DATABASE));
    EXPECT_FALSE(fs::exists(Pellaro::SQLite::AtomicFile::TempPathFor(WorkingCopy())));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Sending Request to " + (fs::path(CROSSWAY_CONTENT_DIR) / DATABASE).string()));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Request Completed"));
    // The "URI=file:" prefix belongs to the connection path; SQLiteConnection throws for a path
    // that starts with "file:" alone.
    EXPECT_EQ(table.ConnectionPath(), "URI=file:" + platform.AppDataPath().string() + "/pellaro.sqlite");

    table.Open();
    EXPECT_EQ(ColumnNames(table, "questions"), QuestionTable::COLUMNS);
    EXPECT_EQ(ColumnNames(table, "profiles"), ProfileTable::COLUMNS);
    EXPECT_EQ(Count(table, "questions"), 0);
    // The text columns default to the empty text and never take NULL; the id is given on insert.
    table.GetDbCommand("INSERT INTO questions (date) VALUES ('d')").Run();
    SQLiteReader row = table.GetAllData("questions");
    ASSERT_TRUE(row.Read());
    EXPECT_EQ(row.GetInt64(0), 1);
    // Column 8 was left out of the insert, so it shows the default. An empty text instead of NULL
    // matters to readers, because GetString throws on NULL.
    EXPECT_EQ(row.GetString(8), "");
    EXPECT_THROW(table.GetDbCommand("INSERT INTO questions (question) VALUES (NULL)").Run(), engine::DatabaseError);
    table.Close();
}

TEST_F(SQLiteDatabaseTest, AnExistingCopyIsKeptUnlessOverwritePersistentAndStreamingChangesNothing) {
    struct Case {
        bool overwritePersistent;
        bool overwriteStreaming;
        std::int64_t rowsAfter;
    };
    // The four cases pair up: with overwritePersistent false the one profile of the earlier run
    // survives (1 row), with true the prepared file replaces it and the table is empty (0 rows).
    // Flipping overwriteStreaming within a pair must not move the number.
    for (const Case c : {Case{false, false, 1}, Case{false, true, 1}, Case{true, false, 0}, Case{true, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "overwritePersistent " << c.overwritePersistent << ", overwriteStreaming "
                                        << c.overwriteStreaming);
        {
            // This first table always replaces the working copy, so every case starts from the
            // prepared file plus exactly one profile. Without that, a row left by the case before
            // would still be there and the counts would depend on the order of the cases.
            ProfileTable first(DATABASE, true, false);
            first.Open();
            first.AddProfile("earlier run");
            first.Close();
        }
        SQLiteDatabase again(DATABASE, c.overwritePersistent, c.overwriteStreaming);
        again.Open();
        EXPECT_EQ(Count(again, "profiles"), c.rowsAfter);
        again.Close();
    }
}

TEST_F(SQLiteDatabaseTest, AMissingPreparedFileIsAnErrorNamingItAndMakesNoDatabase) {
    platform.SetAssetsPath(platform.RootPath() / "assets");
    // The error comes out of the constructor, as the copy is made there; Open is not reached.
    const std::string message = MessageOf<engine::DatabaseError>([] { QuestionTable table(DATABASE, false); });
    EXPECT_NE(message.find((platform.RootPath() / "assets" / DATABASE).string()), std::string::npos) << message;
    EXPECT_NE(message.find("schema.sql"), std::string::npos) << message;
    // Nothing may be left under the working copy's name, because a later start would find it, take
    // it for an existing copy and keep it.
    EXPECT_FALSE(fs::exists(WorkingCopy()));
}

TEST_F(SQLiteDatabaseTest, ACopyCutShortIsNeverTakenForTheDatabase) {
    // What a copy killed half way leaves: the temp file, and no working copy.
    const fs::path partial = Pellaro::SQLite::AtomicFile::TempPathFor(WorkingCopy());
    // Only the first 100 bytes are written, so a leftover that was renamed into place, or used as
    // it stands, would fail the comparison below.
    WriteFile(partial, ReadFile(fs::path(CROSSWAY_CONTENT_DIR) / DATABASE).substr(0, 100));

    QuestionTable table(DATABASE, false);
    // The same construction that makes the whole copy also clears the leftover; no separate
    // clean-up call is needed.
    EXPECT_FALSE(fs::exists(partial));
    EXPECT_EQ(ReadFile(WorkingCopy()), ReadFile(fs::path(CROSSWAY_CONTENT_DIR) / DATABASE));
    table.Open();
    EXPECT_EQ(Count(table, "questions"), 0);
    table.Close();
}

TEST_F(SQLiteDatabaseTest, ReplacingTheCopyRemovesTheJournalsOfTheOldFile) {
    { SQLiteDatabase first(DATABASE, false, false); }
    // SQLite finds these files by the database's name alone. Left beside a new file of the same
    // name, an old journal could be played back into it and damage it, so they have to go together
    // with the file they belonged to.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) WriteFile(WorkingCopy().string() + suffix, "old pages");
    SQLiteDatabase table(DATABASE, true, false);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) EXPECT_FALSE(fs::exists(WorkingCopy().string() + suffix)) << suffix;
}

TEST_F(SQLiteDatabaseTest, DatabaseNamesMustBePlainFileNames) {
    EXPECT_EQ(MessageOf<engine::DatabaseError>([] { SQLiteDatabase table("", false, false); }), "Database name is empty");
    // The names cover a step up, a subfolder, an absolute path and a bare "..". The last one holds
    // no separator, so looking for slashes would not be enough to refuse it.
    for (const char* name : {"../pellaro.sqlite", "research/pellaro.sqlite", "/tmp/pellaro.sqlite", ".."}) {
        const std::string message = MessageOf<engine::DatabaseError>([name] { SQLiteDatabase table(name, false, false); });
        EXPECT_NE(message.find("not a plain file name"), std::string::npos) << name << ": " << message;
    }
}

TEST_F(SQLiteDatabaseTest, OpenAndCloseAnnounceThemselvesAndASecondCloseWarnsAndClosesAgain) {
    SQLiteDatabase table(DATABASE, false, false);
    Record(table);
    // Closing a table that was never opened is silent: no event and no warning. This differs from
    // the second Close after an Open further down.
    table.Close();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    table.Open();
    EXPECT_EQ(table.State(), Pellaro::SQLite::ConnectionState::Open);
    table.Close();
    table.Close();
    // One opening pair and two closing pairs: the second Close finds the connection closed
    // already, yet still raises both of its events. The path is taken from the table, so the list
    // holds for whatever temp folder the rig got.
    EXPECT_EQ(events, (std::vector<std::string>{"Opening Database at " + table.ConnectionPath(), "state Open",
                                                "Closing Database", "state Closed", "Closing Database",
                                                "state Closed"}));
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can not close connection. Connection state is Closed"));

    // Closed objects open again.
    table.Open();
    EXPECT_EQ(Count(table, "profiles"), 0);
    table.Close();
}

TEST_F(SQLiteDatabaseTest, OperationsOnAClosedConnectionRaiseTheStateBeforeAndAfterOpening) {
    struct Case {
        const char* name;
        std::function<void(SQLiteDatabase&)> operation;
        const char* message;
    };
    const std::vector<Case> cases{
        {"GetDbCommand", [](SQLiteDatabase& t) { t.GetDbCommand("SELECT 1"); }, "Connection state is Closed"},
        {"GetAllData", [](SQLiteDatabase& t) { t.GetAllData("questions"); }, "Connection state is Closed"},
        {"DeleteAllData", [](SQLiteDatabase& t) { t.DeleteAllData("questions"); }, "Connection state is Closed"},
        {"DeleteTable", [](SQLiteDatabase& t) { t.DeleteTable("questions"); }, "Connection state is Closed"},
        {"GetNumOfRows", [](SQLiteDatabase& t) { t.GetNumOfRows("questions"); },
         "Can not get Number of Rows. Connection state is Closed"},
    };
    SQLiteDatabase table(DATABASE, false, false);
    Record(table);
    // The first round uses a table that was never opened, the second one that was opened and
    // closed again; both must give the same messages. The events are cleared inside the second
    // round because Open and Close raise their own.
    for (const bool opened : {false, true}) {
        if (opened) {
            table.Open();
            table.Close();
            events.clear();
        }
        for (const Case& c : cases) {
            EXPECT_EQ(MessageOf<engine::DatabaseError>([&] { c.operation(table); }), c.message)
                << c.name << (opened ? " after Close" : " before Open");
        }
        // The state is checked before the operation announces itself, so listeners never hear of
        // work that was refused.
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(SQLiteDatabaseTest, WholeTableOperationsAnnounceAndActOnTheNamedTable) {
    ProfileTable table(DATABASE, false, false);
    table.Open();
    table.AddProfile("a");
    table.AddProfile("b");
    // Attached only after the two inserts, so the list below begins with the first count.
    Record(table);

    EXPECT_EQ(Count(table, "profiles"), 2);
    {
        // The block ends the reader before the table is changed. It has read one of two rows and
        // is still active, and SQLite refuses to drop a table that a running statement is reading.
        SQLiteReader all = table.GetAllData("profiles");
        ASSERT_TRUE(all.Read());
        EXPECT_EQ(all.FieldCount(), 1);
        EXPECT_EQ(all.GetString(0), "a");
    }
    table.DeleteAllData("profiles");
    EXPECT_EQ(Count(table, "profiles"), 0);
    table.DeleteTable("profiles");
    // Dropping a table that is already gone is no error, and the second call is announced like the
    // first.
    table.DeleteTable("profiles");
    // The announcement comes before SQLite is asked, so this failing call still adds the seventh
    // and last event of the list.
    EXPECT_THROW(table.GetAllData("profiles"), engine::DatabaseError);
    EXPECT_EQ(events, (std::vector<std::string>{"Get Number of Rows from profiles", "Get All Data from profiles",
                                                "Delete All Data from profiles", "Get Number of Rows from profiles",
                                                "Delete Table profiles", "Delete Table profiles",
                                                "Get All Data from profiles"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    table.Close();
}

TEST_F(SQLiteDatabaseTest, DeleteAllDataOnAMissingTableLogsTheErrorAndReturns) {
    SQLiteDatabase table(DATABASE, false, false);
    table.Open();
    // GetAllData throws for a table that does not exist, while this call turns SQLite's error into
    // a log line: its own text first, then SQLite's reason on the next line.
    EXPECT_NO_THROW(table.DeleteAllData("answers"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& line = log.Lines().back().message;
    EXPECT_TRUE(line.starts_with("Failed to delete all data from answers:\n")) << line;
    EXPECT_NE(line.find("no such table: answers"), std::string::npos) << line;
    table.Close();
}

TEST_F(SQLiteDatabaseTest, TableNamesThatAreNotPlainNamesAreRefusedBeforeAnythingRuns) {
    SQLiteDatabase table(DATABASE, false, false);
    table.Open();
    table.GetDbCommand("INSERT INTO profiles (id) VALUES ('kept')").Run();
    Record(table);
    const std::vector<std::function<void(const std::string&)>> operations{
        [&](const std::string& name) { table.GetAllData(name); },
        [&](const std::string& name) { table.DeleteAllData(name); },
        [&](const std::string& name) { table.DeleteTable(name); },
        [&](const std::string& name) { table.GetNumOfRows(name); },
    };
    // Placed into SQL text, these names could add a statement, a clause or a comment. The quoted
    // name would be valid SQL for an existing table and is refused all the same, since the rule
    // looks only at the characters.
    for (const std::string name : {"profiles; DROP TABLE profiles", "profiles WHERE 1", "", "questions--", "\"profiles\""}) {
        for (const auto& operation : operations) {
            const std::string message = MessageOf<engine::ArgumentError>([&] { operation(name); });
            EXPECT_NE(message.find("is not a plain name of letters, digits and '_'"), std::string::npos) << name;
        }
    }
    // Has to stand before the Count below, which raises an event of its own. That count then shows
    // that the kept row survived the refused deletes.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Count(table, "profiles"), 1);
    table.Close();
}

TEST_F(SQLiteDatabaseTest, EveryBaseVirtualOperationWarnsWithItsTextAndFails) {
    struct Case {
        const char* name;
        std::function<void(SQLiteDatabase&)> operation;
        const char* warning;
    };
    // Warnings are compared as whole strings and are not the same for every operation, so a
    // changed text must be changed in its row here too.
    const std::vector<Case> cases{
        {"GetDataById", [](SQLiteDatabase& t) { t.GetDataById(1); }, "This function is not implemnted"},
        {"GetDataByIdString", [](SQLiteDatabase& t) { t.GetDataByIdString("a"); }, "This function is not implemnted"},
        {"DeleteDataById", [](SQLiteDatabase& t) { t.DeleteDataById(1); }, "This function is not implemented"},
        {"DeleteDataByString", [](SQLiteDatabase& t) { t.DeleteDataByString("a"); }, "This function is not implemented"},
        {"GetAllData", [](SQLiteDatabase& t) { t.GetAllData(); }, "This function is not implemented"},
        {"DeleteTable", [](SQLiteDatabase& t) { t.DeleteTable(); }, "This function is not implemnted"},
        {"GetNumOfRows", [](SQLiteDatabase& t) { t.GetNumOfRows(); }, "This function is not implemnted"},
    };
    SQLiteDatabase table(DATABASE, false, false);
    table.Open();
    for (const Case& c : cases) {
        // Cleared in each round so that the check for exactly one line covers this operation alone
        // and not what the constructor or an earlier case logged.
        log.Clear();
        EXPECT_THROW(c.operation(table), engine::NotImplementedError) << c.name;
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning) << c.name;
        EXPECT_EQ(log.Lines()[0].message, c.warning) << c.name;
    }
    table.Close();
}

TEST_F(SQLiteDatabaseTest, DeletingTheWorkingCopyWarnsWhenItIsAlreadyGone) {
    SQLiteDatabase table(DATABASE, false, false);
    // The constructor has just made the copy, so this first call finds a file and stays quiet; the
    // second finds none and warns.
    table.DeletePersistentDatabase();
    EXPECT_FALSE(fs::exists(WorkingCopy()));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    table.DeletePersistentDatabase();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Persistant Database is already deleted."));
}

TEST_F(SQLiteDatabaseTest, TheDestructorClosesAnOpenConnectionAndLeavesAClosedOneAlone) {
    {
        SQLiteDatabase table(DATABASE, false, false);
        Record(table);
        table.Open();
    }
    // The table is gone by now, so the path is built from the rig. The events outlive it because
    // they belong to the fixture, which lets the destructor's own announcements be read here.
    EXPECT_EQ(events, (std::vector<std::string>{"Opening Database at URI=file:" + WorkingCopy().string(), "state Open",
                                                "Closing Database", "state Closed"}));
    events.clear();
    {
        SQLiteDatabase table(DATABASE, false, false);
        table.Open();
        table.Close();
        // Recording starts after Close, so an event in the list could only come from the
        // destructor.
        Record(table);
    }
    EXPECT_TRUE(events.empty());
    // An explicit Close on a closed table would warn and announce, so the destructor has to look
    // at the state before it closes.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace researchtest
