// Reading an export in its exact layout: values with quotes that are not doubled and with commas,
// empty fields, the final empty line; what cannot be told apart; each way a file can leave the
// layout, refused with its line; the device in the file name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/research/ExportError.h"
#include "app/research/ExportFileName.h"
#include "app/research/ExportReader.h"

namespace research {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// These constants are built in the order they stand in the file; DATE has to come before ROW
// further down, whose initializer calls Line.
const std::string HEADER = "id,date,session_id,chapter,user_id,question,pre_answer,post_answer,time_played\n";
const std::string DATE = "2021-03-04 15:06:07";

// Writes one row as the export does: each value stands between double quotes with its inner quotes
// left single, and a comma follows each value, the last included. An empty value becomes "",.
std::string Line(const std::string& question, const std::string& pre, const std::string& post) {
    std::string line;
    for (const std::string& value : {std::string("1"), DATE, std::string("s1"), std::string("Chapter1"),
                                     std::string("u1"), question, pre, post, std::string("93.5")}) {
        line += "\"" + value + "\",";
    }
    return line + "\n";
}

std::vector<ExportRow> Parse(const std::string& text) { return ExportReader::Parse("data-x-2021-03-04.csv", "x", text); }

// One question with its two answers to write and read back; ambiguous is the mark the reader is
// expected to set on the row.
struct ValueCase {
    const char* name;
    std::string question, pre, post;
    bool ambiguous;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of the
// struct's bytes.
void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

class ExportValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ExportValues, ReadBackAsWritten) {
    const ValueCase& c = GetParam();
    // The added newline is the empty line that must close an export; Line has already ended the
    // row itself.
    const std::vector<ExportRow> rows = Parse(HEADER + Line(c.question, c.pre, c.post) + "\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][ExportRow::QUESTION], c.question);
    EXPECT_EQ(rows[0][ExportRow::PRE_ANSWER], c.pre);
    EXPECT_EQ(rows[0][ExportRow::POST_ANSWER], c.post);
    EXPECT_EQ(rows[0][ExportRow::TIME_PLAYED], "93.5");
    EXPECT_EQ(rows[0].ambiguous, c.ambiguous);
    EXPECT_EQ(rows[0].line, 2u);
    EXPECT_EQ(rows[0].device, "x");
}

// Two fields are parted by quote, comma, quote, so a",b stays whole because a letter follows its
// comma. A value that is a lone comma puts such separators over each other, but passing over the
// first one leaves eight fields, so a single split gives nine. In the last case both splits give
// nine, which sets the mark.
INSTANTIATE_TEST_SUITE_P(
    Layout, ExportValues,
    ::testing::Values(ValueCase{"plain", "How old are you?", "12", "13", false},
                      ValueCase{"empty_answers", "Name a friend", "", "", false},
                      ValueCase{"comma", "Friends, family?", "yes, both", "no", false},
                      ValueCase{"quotes_not_doubled", "Is it \"fine\"?", "\"", "one \" quote", false},
                      ValueCase{"quote_at_either_end", "\"Hi", "x\"", "\"\"", false},
                      ValueCase{"quote_then_comma_then_letter", "a\",b", "c", "d", false},
                      ValueCase{"comma_alone", "q", ",", "y", false},
                      // The line also splits with the question "q\"," and the pre answer "x".
                      ValueCase{"value_starting_with_comma_quote", "q", ",\"x", "y", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The question say ", with the pre answer x is written with the same bytes as the question say and
// a space with the pre answer ,"x. Nothing in the line tells them apart, so the reader ends the
// question at the first possible place, and the mark is the sole hint that the values may be
// others.
TEST(ExportReader, AValueEndingInQuoteCommaIsReadWithTheFirstEndAndMarked) {
    const std::vector<ExportRow> rows = Parse(HEADER + Line("say \",", "x", "y") + "\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].ambiguous);
    EXPECT_EQ(rows[0][ExportRow::QUESTION], "say ");
    EXPECT_EQ(rows[0][ExportRow::PRE_ANSWER], ",\"x");
    EXPECT_EQ(rows[0][ExportRow::POST_ANSWER], "y");
}

TEST(ExportReader, ReadsEveryRowInLineOrderAndAnEmptyTable) {
    const std::vector<ExportRow> rows = Parse(HEADER + Line("a", "1", "") + Line("b", "", "2") + "\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][ExportRow::QUESTION], "a");
    EXPECT_EQ(rows[1][ExportRow::QUESTION], "b");
    EXPECT_EQ(rows[1].line, 3u);
    EXPECT_EQ(rows[1].Where(), "data-x-2021-03-04.csv:3");
    // A header followed by the closing empty line is a valid export without rows, unlike the
    // header_alone case below.
    EXPECT_TRUE(Parse(HEADER + "\n").empty());
}

struct RefusedCase {
    const char* name;
    std::string text;
    std::size_t line;
    const char* problem;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedExport : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedExport, NamesItsLineAndWhatIsWrong) {
    const RefusedCase& c = GetParam();
    // The error is caught by hand because both its line and its message are checked; FAIL covers a
    // parse that returns normally.
    try {
        Parse(c.text);
        FAIL() << "read without an error";
    } catch (const ExportError& error) {
        EXPECT_EQ(error.Line(), c.line) << error.what();
        EXPECT_THAT(error.what(), HasSubstr(c.problem));
        // The message must open with file:line, or with the file alone when the line is 0.
        const std::string where = "data-x-2021-03-04.csv" + (c.line > 0 ? ":" + std::to_string(c.line) : std::string());
        EXPECT_THAT(error.what(), ::testing::StartsWith(where + ": "));
    }
}

const std::string ROW = Line("q", "a", "b");

INSTANTIATE_TEST_SUITE_P(
    Layout, RefusedExport,
    ::testing::Values(
        RefusedCase{"empty_file", "", 0, "is empty"},
        RefusedCase{"other_header", "id;date\n\n", 1, "is not the export's header"},
        RefusedCase{"quoted_header", "\"id\",\"date\"\n\n", 1, "it reads \"\"id\",\"date\"\""},
        RefusedCase{"no_final_empty_line", HEADER + ROW, 2, "does not end with the empty line"},
        RefusedCase{"header_alone", HEADER, 1, "does not end with the empty line"},
        RefusedCase{"cut_inside_a_line", HEADER + ROW + "\"2\",\"20", 3, "the file ends inside this line"},
        RefusedCase{"empty_line_between_rows", HEADER + ROW + "\n" + ROW + "\n", 3, "the line is empty"},
        RefusedCase{"carriage_returns", "id,date,session_id,chapter,user_id,question,pre_answer,post_answer,time_played\r\n" + ROW + "\n",
                    1, "carriage return"},
        RefusedCase{"unquoted_fields", HEADER + "1,2021-03-04 15:06:07,s1,c,u,q,a,b,1\n\n", 2,
                    "field 1 does not start with a double quote"},
        RefusedCase{"no_trailing_comma", HEADER + "\"1\",\"2021-03-04 15:06:07\",\"s1\",\"c\",\"u\",\"q\",\"a\",\"b\",\"1\"\n\n", 2,
                    "field 9 has no end"},
        RefusedCase{"eight_fields", HEADER + "\"1\",\"2021-03-04 15:06:07\",\"s1\",\"c\",\"u\",\"q\",\"a\",\"b\",\n\n", 2,
                    "the line has 8 fields where an export has 9"},
        RefusedCase{"value_holding_quote_comma_quote", HEADER + Line("say \",\" now", "a", "b") + "\n", 2,
                    "the line has 10 fields"},
        RefusedCase{"id_not_a_number", HEADER + "\"x\",\"2021-03-04 15:06:07\",\"s1\",\"c\",\"u\",\"q\",\"a\",\"b\",\"1\",\n\n", 2,
                    "the id \"x\" is not a whole number"},
        RefusedCase{"date_of_another_form", HEADER + "\"1\",\"04/03/2021 15:06\",\"s1\",\"c\",\"u\",\"q\",\"a\",\"b\",\"1\",\n\n", 2,
                    "is not of the form yyyy-MM-dd HH:mm:ss"},
        RefusedCase{"a_later_bad_line", HEADER + ROW + ROW + "\"1\",\n\n", 4, "the line has 1 fields"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportFileName, TakesTheDeviceBetweenDataAndTheDate) {
    // The device may hold hyphens itself: what lies between data- and the date is taken whole,
    // giving phone-a. Folders before the name and additions after the date, such as (1) or - Copy,
    // do not count.
    EXPECT_EQ(ExportFileName::Device("inbox/data-phone-a-2021-03-04.csv"), "phone-a");
    EXPECT_EQ(ExportFileName::Device("data-3f2c-11ab-2021-12-31 (1).csv"), "3f2c-11ab");
    EXPECT_EQ(ExportFileName::Device("data-x-2021-03-04 - Copy.csv"), "x");
    // In turn: neither prefix nor date, no device, no date, another extension, no prefix.
    for (const char* name : {"merged.csv", "data-2021-03-04.csv", "data-x.csv", "data-x-2021-03-04.txt", "x-2021-03-04.csv"}) {
        EXPECT_THROW(ExportFileName::Device(name), ExportError) << name;
    }
    try {
        ExportFileName::Device("inbox/merged.csv");
    } catch (const ExportError& error) {
        // The message repeats the path as it was passed, folder included.
        EXPECT_THAT(error.what(), ::testing::StartsWith("inbox/merged.csv: the file name is not data-<device>-<yyyy-MM-dd>.csv"));
    }
}

}  // namespace
}  // namespace research
