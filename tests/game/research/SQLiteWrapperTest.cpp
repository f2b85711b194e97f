/*
 * Exercises connections, statements, readers and transactions directly, on a scratch database of
 * its own instead of the prepared one. The fixture opens the connection and makes a two-column
 * table; tests then write through bound or plain SQL and read the rows back. A reader starts
 * before the first row, so each value needs a successful Read first. Several tests turn on
 * lifetimes: a reader may outlast its statement and connection, and a transaction may outlast the
 * connection's open state.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "game/research/SQLiteConnection.h"
#include "game/research/SQLiteReader.h"
#include "game/research/SQLiteTransaction.h"
#include "tests/game/research/ResearchDbRig.h"

namespace researchtest {
namespace {

using Pellaro::SQLite::ConnectionState;
using Pellaro::SQLite::SQLiteConnection;
using Pellaro::SQLite::SQLiteReader;
using Pellaro::SQLite::SQLiteStatement;
using Pellaro::SQLite::SQLiteTransaction;

class SQLiteWrapperTest : public ResearchDbRig {
protected:
    // The base rig is built first, so the platform already has its folder when the path is formed.
    // Open makes the file, as none exists yet.
    SQLiteWrapperTest() : connection("URI=file:" + (platform.AppDataPath() / "scratch.sqlite").string()) {
        connection.Open();
        connection.Execute("CREATE TABLE t (n INTEGER, s TEXT)");
    }

    int Rows() {
        // The prepared statement is a temporary that ends with this line; the reader works on
        // because it keeps the underlying statement alive.
        SQLiteReader reader = connection.Prepare("SELECT COUNT(*) FROM t").Query();
        EXPECT_TRUE(reader.Read());
        return static_cast<int>(reader.GetInt64(0));
    }

    SQLiteConnection connection;
};

TEST_F(SQLiteWrapperTest, BoundValuesAreStoredAsGivenWhateverTheyHold) {
    SQLiteStatement insert = connection.Prepare("INSERT INTO t (n, s) VALUES (?1, ?2)");
    // The length is given because a plain literal would end at the NUL and store only "a".
    const std::string withNul("a\0b", 3);
    for (const std::string& text : {std::string("'); DROP TABLE t; --"), std::string("?1"), withNul, std::string()}) {
        // Too large for 32 bits (the unsigned limit is 4294967295), so a narrowing on the way in
        // or out would change it.
        insert.Bind(1, std::int64_t{9000000000});
        insert.Bind(2, text);
        insert.Run();
    }
    EXPECT_THROW(insert.Bind(3, "x"), engine::DatabaseError);

    SQLiteReader reader = connection.Prepare("SELECT n, s FROM t").Query();
    for (const std::string& text : {std::string("'); DROP TABLE t; --"), std::string("?1"), withNul, std::string()}) {
        ASSERT_TRUE(reader.Read());
        EXPECT_EQ(reader.GetInt64(0), 9000000000);
        EXPECT_EQ(reader.GetString(1), text);
    }
    EXPECT_FALSE(reader.Read());
    // SQLite starts a finished statement over when it is stepped again, so the repeated false
    // shows that the end is remembered.
    EXPECT_FALSE(reader.Read());
}

TEST_F(SQLiteWrapperTest, TheReaderRefusesWhatItCannotRead) {
    connection.Execute("INSERT INTO t (n, s) VALUES (1, NULL)");
    SQLiteReader reader = connection.Prepare("SELECT n, s FROM t").Query();
    EXPECT_THROW(reader.GetInt64(0), engine::InvalidOperationError);
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.FieldCount(), 2);
    EXPECT_TRUE(reader.IsNull(1));
    EXPECT_THROW(reader.GetString(1), engine::InvalidCastError);
    EXPECT_THROW(reader.GetString(2), engine::IndexOutOfRangeError);
    EXPECT_THROW(reader.GetString(-1), engine::IndexOutOfRangeError);
    EXPECT_FALSE(reader.Read());
    EXPECT_THROW(reader.GetInt64(0), engine::InvalidOperationError);
}

TEST_F(SQLiteWrapperTest, AReaderKeepsItsStatementAliveAfterTheConnectionCloses) {
    connection.Execute("INSERT INTO t (n) VALUES (1), (2)");
    SQLiteReader reader = connection.Prepare("SELECT n FROM t ORDER BY n").Query();
    // Closed with both rows still unread: the state changes at once and new statements are
    // refused, but the reader goes on to its end.
    connection.Close();
    EXPECT_EQ(connection.State(), ConnectionState::Closed);
    EXPECT_THROW(connection.Prepare("SELECT 1"), engine::DatabaseError);
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.GetInt64(0), 1);
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.GetInt64(0), 2);
    EXPECT_FALSE(reader.Read());
}

TEST_F(SQLiteWrapperTest, FailuresCarryTheStatementAndSQLitesReason) {
    const std::string prepare = MessageOf<engine::DatabaseError>([&] { connection.Prepare("SELECT * FROM missing"); });
    EXPECT_NE(prepare.find("\"SELECT * FROM missing\""), std::string::npos) << prepare;
    EXPECT_NE(prepare.find("no such table: missing"), std::string::npos) << prepare;

    connection.Execute("CREATE TABLE u (k TEXT UNIQUE)");
    connection.Execute("INSERT INTO u VALUES ('a')");
    // This statement compiles and fails only when run, unlike the one above, which fails while
    // being prepared.
    const std::string step = MessageOf<engine::DatabaseError>([&] { connection.Execute("INSERT INTO u VALUES ('a')"); });
    EXPECT_NE(step.find("UNIQUE constraint failed: u.k"), std::string::npos) << step;

    EXPECT_THROW(SQLiteConnection("file:/tmp/x.sqlite"), engine::DatabaseError);
    // A folder cannot be opened as a database; the failed Open leaves the state Broken, not
    // Closed.
    SQLiteConnection folder("URI=file:" + platform.AppDataPath().string());
    EXPECT_THROW(folder.Open(), engine::DatabaseError);
    EXPECT_EQ(folder.State(), ConnectionState::Broken);
}

TEST_F(SQLiteWrapperTest, ATransactionIsKeptOnlyWhenCommitted) {
    {
        SQLiteTransaction transaction(connection);
        connection.Execute("INSERT INTO t (n) VALUES (1)");
    }
    EXPECT_EQ(Rows(), 0);
    {
        SQLiteTransaction transaction(connection);
        connection.Execute("INSERT INTO t (n) VALUES (1)");
        transaction.Commit();
    }
    EXPECT_EQ(Rows(), 1);
    // Closed half way: the transaction still rolls back before SQLite lets the file go.
    {
        SQLiteTransaction transaction(connection);
        connection.Execute("INSERT INTO t (n) VALUES (2)");
        connection.Close();
    }
    connection.Open();
    // The single row is the one committed earlier, read back from the file after reopening; the
    // row with 2 is gone.
    EXPECT_EQ(Rows(), 1);
}

}  // namespace
}  // namespace researchtest
