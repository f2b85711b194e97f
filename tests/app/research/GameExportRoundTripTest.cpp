// What the game exports, the merge tool reads back: the same rows and values, byte for byte, for
// answers holding quotes, commas, SQL text and non-ASCII letters.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/research/ExportReader.h"
#include "app/research/ExportRow.h"
#include "game/research/QuestionDAO.h"
#include "game/research/QuestionTable.h"
#include "tests/game/research/ResearchDbRig.h"

namespace researchtest {
namespace {

using research::ExportRow;

class GameExportRoundTripTest : public ResearchDbRig {};

TEST_F(GameExportRoundTripTest, TheMergeToolReadsBackEveryRowTheGameExports) {
    // Each pair tries one thing that could break on the way through the database and the file:
    // commas, single quotes, text that would end an SQL statement if pasted into it, letters of
    // several bytes, an empty answer and double quotes inside a value.
    const std::vector<std::pair<std::string, std::string>> answers = {
        {"Do you wash your hands?", "Yes"},
        {"Who do you ask?", "my aunt, then my teacher"},
        {"What did she say?", "she said 'no'"},
        {"Name one thing", "'); DROP TABLE questions; --"},
        {"In Krio", "ɛ ɔ ŋ"},
        {"Empty answer", ""},
        {"Quoted", "a \"fine\" day"},
    };
    QuestionTable table(DATABASE, false);
    table.Open();
    std::vector<QuestionDAO> records;
    for (const auto& [question, answer] : answers) {
        // The post answer differs from the pre answer by its ending, so swapped columns would
        // show; the empty answer becomes " later".
        QuestionDAO record = researchtest::StoredAnswer(question, answer, answer + " later");
        record.timePlayed = "12.5";
        record.sessionId = "5f0c1d2e-0000-4000-8000-000000000001";
        records.push_back(record);
    }
    table.AddQuestions(records);
    // The reader takes the device from the file name, so the name must keep the form
    // data-<device>-<date>.csv; here it yields phone-1.
    const std::filesystem::path file = platform.AppDataPath() / "data-phone-1-2021-03-04.csv";
    table.SaveTableAsCSV(file);
    table.Close();

    const std::vector<ExportRow> rows = research::ExportReader::Read(file);
    ASSERT_EQ(rows.size(), answers.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(answers[i].first);
        EXPECT_EQ(rows[i].device, "phone-1");
        // Ids start at 1 and follow the order of insertion, so the row at index 0 has id 1.
        EXPECT_EQ(rows[i][ExportRow::ID], std::to_string(i + 1));
        EXPECT_EQ(rows[i][ExportRow::DATE], "2021-03-04 15:06:07");
        EXPECT_EQ(rows[i][ExportRow::SESSION_ID], "5f0c1d2e-0000-4000-8000-000000000001");
        EXPECT_EQ(rows[i][ExportRow::QUESTION], answers[i].first);
        EXPECT_EQ(rows[i][ExportRow::PRE_ANSWER], answers[i].second);
        EXPECT_EQ(rows[i][ExportRow::POST_ANSWER], answers[i].second + " later");
        EXPECT_EQ(rows[i][ExportRow::TIME_PLAYED], "12.5");
        // None of these texts puts a comma right beside a double quote, so each line splits in one
        // way.
        EXPECT_FALSE(rows[i].ambiguous);
    }
}

}  // namespace
}  // namespace researchtest
