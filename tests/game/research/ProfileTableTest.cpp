/*
 * Runs ProfileTable through the ResearchDbRig fixture, first through the whole life of a profile
 * from adding to dropping the table, then through the calls that must fail. Rows are read back
 * with Ids, while the texts gathered in events show which operations ran and in what order. Both
 * tests open the table before use, because each statement on a closed one is refused.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "game/research/ProfileTable.h"
#include "tests/game/research/ResearchDbRig.h"

namespace researchtest {
namespace {

using Pellaro::ProfileTable;
using Pellaro::SQLite::SQLiteReader;

using ProfileTableTest = ResearchDbRig;

// Takes the reader by value so that a query result can be passed straight in. No rows give an
// empty vector.
std::vector<std::string> Ids(SQLiteReader reader) {
    std::vector<std::string> ids;
    while (reader.Read()) ids.push_back(reader.GetString(0));
    return ids;
}

TEST_F(ProfileTableTest, ProfilesAreAddedFoundUpdatedAndDeletedByTheirBoundId) {
    // Pasted into the SQL text, this quote would end the literal and the OR would match each row.
    // The lookup must return this one id, not all three.
    const std::string hostile = "x' OR '1'='1";
    ProfileTable table(DATABASE, false, true);
    table.Open();
    Record(table);
    table.AddProfile("anna");
    table.AddProfile(hostile);
    table.AddProfile("ben");

    EXPECT_EQ(Ids(table.GetDataByIdString(hostile)), std::vector<std::string>{hostile});
    table.UpdateProfile(hostile, "'); DROP TABLE profiles; --");
    table.DeleteDataByString("ben");
    EXPECT_EQ(Ids(table.GetAllData()), (std::vector<std::string>{"anna", "'); DROP TABLE profiles; --"}));
    // Recording began after Open, so the list starts with the three adds.
    EXPECT_EQ(events, (std::vector<std::string>{"Adding profile", "Adding profile", "Adding profile",
                                                "Get row " + hostile, "Updating profile", "Deleting Data",
                                                "Get All Data from profiles"}));

    // The connection is still open here, so the error from the next query comes from the missing
    // table.
    table.DeleteTable();
    EXPECT_THROW(table.GetAllData(), engine::DatabaseError);
    table.Close();
}

TEST_F(ProfileTableTest, TheNumberedOperationsWarnAndFailAndAClosedTableRefusesEveryStatement) {
    ProfileTable table(DATABASE, false, false);
    table.Open();
    EXPECT_THROW(table.GetDataById(1), engine::NotImplementedError);
    EXPECT_THROW(table.DeleteDataById(1), engine::NotImplementedError);
    EXPECT_THROW(table.GetNumOfRows(), engine::NotImplementedError);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "This function is not implemnted"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "This function is not implemented"), 1);
    table.Close();

    for (const auto& operation : std::vector<std::function<void()>>{
             [&] { table.AddProfile("a"); }, [&] { table.UpdateProfile("a", "b"); },
             [&] { table.GetDataByIdString("a"); }, [&] { table.DeleteDataByString("a"); },
             [&] { table.GetAllData(); }, [&] { table.DeleteTable(); }}) {
        EXPECT_EQ(MessageOf<engine::DatabaseError>(operation), "Connection state is Closed");
    }
}

}  // namespace
}  // namespace researchtest
