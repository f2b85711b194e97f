/*
 * Exercises QuestionTable on a real database: storing single answers and whole questionnaires,
 * counting, deleting and exporting to CSV. The fixture opens the table before each test and closes
 * it afterwards, and its helpers read rows back or write the export to answers.csv. Several tests
 * break an operation on purpose, with a trigger, a closed connection or a path that cannot be
 * written, and then check what is left in the table or on disk.
 */
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "game/research/QuestionDAO.h"
#include "game/research/QuestionTable.h"
#include "tests/game/research/ResearchDbRig.h"

namespace researchtest {
namespace {

namespace fs = std::filesystem;
using Pellaro::SQLite::SQLiteReader;

// The names follow the column order of the table, so id is column 0 and time_played column 8.
// Unlike the data rows, this line has no quotes and no comma at its end.
const std::string HEADER = "id,date,session_id,chapter,user_id,question,pre_answer,post_answer,time_played\n";

class QuestionTableTest : public ResearchDbRig {
protected:
    QuestionTableTest() { table.Open(); }
    ~QuestionTableTest() override { table.Close(); }

    // The count arrives as a query result with one row, whose column 0 holds the number.
    std::int64_t Rows() {
        SQLiteReader reader = table.GetNumOfRows();
        EXPECT_TRUE(reader.Read());
        return reader.GetInt64(0);
    }

    std::vector<std::string> Questions() {
        std::vector<std::string> questions;
        // Column 5 is the question text, which the tests use as a short name for a row.
        SQLiteReader reader = table.GetAllData(QuestionTable::TABLE_NAME);
        while (reader.Read()) questions.push_back(reader.GetString(5));
        return questions;
    }

    fs::path Export() {
        const fs::path path = platform.AppDataPath() / "answers.csv";
        table.SaveTableAsCSV(path);
        return path;
    }

    // As a member it is built before the constructor body opens it and destroyed after the
    // destructor body has closed it, while the rig base still exists.
    QuestionTable table{DATABASE, false};
};

TEST_F(QuestionTableTest, AnswersAreStoredUnchangedAndExportedInTheLayout) {
    struct Case {
        std::string answer;
        std::string exported;
    };
    // The exported text differs from the stored one only where there are line breaks: CR and LF
    // are dropped without a space, so "line one\r\nline two" becomes "line oneline two". That
    // keeps each record on one line of the file.
    const std::vector<Case> cases{
        {"it's fine", "it's fine"},
        {"yes, often", "yes, often"},
        {"a \"good\" touch", "a \"good\" touch"},
        {"line one\r\nline two\nthree", "line oneline twothree"},
        {"'); DROP TABLE questions; --", "'); DROP TABLE questions; --"},
        {"ɛ ɔ ŋ", "ɛ ɔ ŋ"},
        {"", ""},
    };
    for (const Case& c : cases) table.AddQuestion(StoredAnswer("q " + c.answer, c.answer, ""));

    SQLiteReader reader = table.GetAllData(QuestionTable::TABLE_NAME);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(reader.Read());
        // Ids in a fresh table start at 1, so the case at index 0 has id 1.
        EXPECT_EQ(reader.GetInt64(0), static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(reader.GetString(1), "2021-03-04 15:06:07");
        EXPECT_EQ(reader.GetString(2), "s-1");
        EXPECT_EQ(reader.GetString(3), "Chapter1");
        EXPECT_EQ(reader.GetString(4), "pellarofriend");
        EXPECT_EQ(reader.GetString(5), "q " + cases[i].answer);
        EXPECT_EQ(reader.GetString(6), cases[i].answer);
        EXPECT_EQ(reader.GetString(7), "");
        EXPECT_EQ(reader.GetString(8), "93.4561234");
    }
    EXPECT_FALSE(reader.Read());

    std::string expected = HEADER;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Each field is quoted and followed by a comma, including the last one, and an empty
        // answer is written as a pair of quotes.
        expected += "\"" + std::to_string(i + 1) + "\",\"2021-03-04 15:06:07\",\"s-1\",\"Chapter1\",\"pellarofriend\",\"q " +
                    cases[i].exported + "\",\"" + cases[i].exported + "\",\"\",\"93.4561234\",\n";
    }
    // One empty line ends the file after the last row.
    expected += "\n";
    EXPECT_EQ(ReadFile(Export()), expected);
}

TEST_F(QuestionTableTest, AnEmptyTableExportsTheHeaderAndOneEmptyLine) {
    EXPECT_EQ(ReadFile(Export()), HEADER + "\n");
}

TEST_F(QuestionTableTest, TheExportReplacesTheFileWholeAndNamesAPathItCannotWrite) {
    const fs::path path = platform.AppDataPath() / "answers.csv";
    // Old content far longer than one exported row, so the new file cannot be mistaken for it.
    WriteFile(path, std::string(5000, 'x'));
    table.AddQuestion(StoredAnswer("q", "a", "b"));
    table.SaveTableAsCSV(path);
    // The 4 covers the characters "1", with both quotes and the comma, which begin the first row
    // right after the header.
    EXPECT_EQ(ReadFile(path).substr(0, HEADER.size() + 4), HEADER + "\"1\",");
    // A finished export must leave no file with this suffix beside the real one.
    EXPECT_FALSE(fs::exists(path.string() + ".partial"));

    // The parent directory does not exist, so the file cannot be created, and the error has to say
    // which path failed.
    const fs::path nowhere = platform.AppDataPath() / "missing" / "answers.csv";
    const std::string message = MessageOf<engine::InvalidOperationError>([&] { table.SaveTableAsCSV(nowhere); });
    EXPECT_NE(message.find(nowhere.string()), std::string::npos) << message;
}

TEST_F(QuestionTableTest, IdsBeyondSixteenBitsAreExportedAsStored) {
    // 40000 is above 32767, the largest signed 16-bit value. SQLite gives the next row the highest
    // id plus one, hence 40001 below. The columns left out here are NULL and are exported as empty
    // fields.
    table.GetDbCommand("INSERT INTO questions (id, question) VALUES (40000, 'late')").Run();
    table.AddQuestion(StoredAnswer("next", "", "b"));
    const std::string text = ReadFile(Export());
    EXPECT_NE(text.find("\n\"40000\",\"\",\"\",\"\",\"\",\"late\",\"\",\"\",\"\",\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\"40001\",\"2021-03-04 15:06:07\","), std::string::npos) << text;
}

TEST_F(QuestionTableTest, AddQuestionsStoresAQuestionnaireWhole) {
    table.AddQuestion(StoredAnswer("earlier", "", ""));
    // Starts after the first add, so events holds only the three adds of the questionnaire and the
    // read that follows.
    Record(table);
    table.AddQuestions({StoredAnswer("one", "a", ""), StoredAnswer("two", "b", ""), StoredAnswer("three", "c", "")});
    EXPECT_EQ(Questions(), (std::vector<std::string>{"earlier", "one", "two", "three"}));
    EXPECT_EQ(events, (std::vector<std::string>{"Adding question", "Adding question", "Adding question",
                                                "Get All Data from questions"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "AddQuestion: [2021-03-04 15:06:07,93.4561234,pellarofriend,two,b,,"), 1);
}

TEST_F(QuestionTableTest, AddQuestionsLeavesTheTableAsItWasWhenARowIsRefused) {
    table.AddQuestion(StoredAnswer("earlier", "", ""));
    // The trigger lets "one" in and aborts on "two", so the failure comes when a row of the same
    // call has already been inserted and has to be undone.
    table.GetDbCommand(
             "CREATE TRIGGER refuse BEFORE INSERT ON questions WHEN NEW.question = 'two' "
             "BEGIN SELECT RAISE(ABORT, 'the second row is refused'); END")
        .Run();
    const std::string message = MessageOf<engine::DatabaseError>(
        [&] { table.AddQuestions({StoredAnswer("one", "a", ""), StoredAnswer("two", "b", ""), StoredAnswer("three", "c", "")}); });
    EXPECT_NE(message.find("the second row is refused"), std::string::npos) << message;
    EXPECT_EQ(Questions(), std::vector<std::string>{"earlier"});
    // The connection is usable afterwards: no transaction is left open.
    table.AddQuestion(StoredAnswer("after", "", ""));
    // Reopening shows that "after" was really committed; a row in a transaction left open would be
    // lost with the connection.
    table.Close();
    table.Open();
    EXPECT_EQ(Questions(), (std::vector<std::string>{"earlier", "after"}));
}

TEST_F(QuestionTableTest, AddQuestionsLeavesTheTableAsItWasWhenTheConnectionClosesHalfWay) {
    table.AddQuestion(StoredAnswer("earlier", "", ""));
    int added = 0;
    table.OnDatabaseAction.AddListener([&](const std::string& text) {
        // The count goes up only for this text, so the table closes at the second add, when "one"
        // is already in and "two" is announced but not stored.
        if (text == "Adding question" && ++added == 2) table.Close();
    });
    EXPECT_EQ(MessageOf<engine::DatabaseError>(
                  [&] { table.AddQuestions({StoredAnswer("one", "a", ""), StoredAnswer("two", "b", ""), StoredAnswer("three", "c", "")}); }),
              "Connection state is Closed");
    table.Open();
    // The row "one" must have gone with the closed connection, while "earlier", committed before
    // the call, remains.
    EXPECT_EQ(Questions(), std::vector<std::string>{"earlier"});
}

TEST_F(QuestionTableTest, RowsAreCountedAndDeletedAndAClosedTableRefusesEveryOperation) {
    table.AddQuestion(StoredAnswer("one", "", ""));
    table.AddQuestion(StoredAnswer("two", "", ""));
    EXPECT_EQ(Rows(), 2);
    // The same nine columns that HEADER lists.
    EXPECT_EQ(table.GetNumOfCols(), 9);
    table.DeleteAllData();
    EXPECT_EQ(Rows(), 0);
    table.Close();

    const fs::path path = platform.AppDataPath() / "answers.csv";
    struct Case {
        const char* name;
        std::function<void()> operation;
        const char* message;
    };
    const std::vector<Case> cases{
        {"AddQuestion", [&] { table.AddQuestion(StoredAnswer("q", "", "")); }, "Connection state is Closed"},
        {"AddQuestions", [&] { table.AddQuestions({StoredAnswer("q", "", "")}); }, "Connection state is Closed"},
        {"SaveTableAsCSV", [&] { table.SaveTableAsCSV(path); }, "Connection state is Closed"},
        {"DeleteAllData", [&] { table.DeleteAllData(); }, "Connection state is Closed"},
        {"GetNumOfRows", [&] { table.GetNumOfRows(); }, "Can not get Number of Rows. Connection state is Closed"},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageOf<engine::DatabaseError>(c.operation), c.message) << c.name;
    // The refusal has to come before the export creates its file.
    EXPECT_FALSE(fs::exists(path));
    // Opened again so that the fixture's destructor finds an open table to close.
    table.Open();
}

TEST_F(QuestionTableTest, TheOtherPerTableOperationsAreTheBasesThatWarnAndFail) {
    EXPECT_THROW(table.GetDataById(1), engine::NotImplementedError);
    EXPECT_THROW(table.GetDataByIdString("a"), engine::NotImplementedError);
    EXPECT_THROW(table.DeleteDataById(1), engine::NotImplementedError);
    EXPECT_THROW(table.DeleteDataByString("a"), engine::NotImplementedError);
    EXPECT_THROW(table.GetAllData(), engine::NotImplementedError);
    EXPECT_THROW(table.DeleteTable(), engine::NotImplementedError);
    // One warning for each of the six calls, logged before the exception leaves the call.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 6);
}

}  // namespace
}  // namespace researchtest
