// Reading CSV text: the export's own layout (quoted fields each followed by a comma, a final empty
// line), commas and quotes inside values, empty fields, line ends, and how fields become numbers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "game/research/CSVFile.h"

namespace {

using Row = CSVFile::Row;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct ReadCase {
    const char* name;
    std::string data;
    std::vector<Row> rows;
};

// Makes the string alternative explicit in the expected rows, beside the ints and floats.
std::string Text(const char* text) { return text; }

const std::vector<ReadCase>& ReadCases() {
    // A local static is built on first use, so the list is ready whenever the test registration
    // asks for it. In the export case a data line ends in a comma and gives ten pieces for nine
    // names; the last, empty one is dropped. In the case with one inner quote, five quotes follow
    // the first comma, which stays in the value, and two follow the second, which splits. The
    // float case 1e40 lies beyond the float maximum of about 3.4e38.
    static const std::vector<ReadCase> cases = {
        {"export_with_final_empty_line",
         "id,date,session_id,chapter,user_id,question,pre_answer,post_answer,time_played\n"
         "\"1\",\"2021-03-04 15:06:07\",\"s1\",\"Chapter1\",\"u1\",\"How old are you?\",\"12\",\"13\",\"93.25\",\n"
         "\"2\",\"2021-03-04 15:06:07\",\"s1\",\"Chapter1\",\"u1\",\"Name a friend\",\"\",\"Ama\",\"0.5\",\n"
         "\n",
         {Row{{"id", 1}, {"date", Text("2021-03-04 15:06:07")}, {"session_id", Text("s1")},
              {"chapter", Text("Chapter1")}, {"user_id", Text("u1")}, {"question", Text("How old are you?")},
              {"pre_answer", 12}, {"post_answer", 13}, {"time_played", 93.25f}},
          Row{{"id", 2}, {"date", Text("2021-03-04 15:06:07")}, {"session_id", Text("s1")},
              {"chapter", Text("Chapter1")}, {"user_id", Text("u1")}, {"question", Text("Name a friend")},
              {"pre_answer", Text("")}, {"post_answer", Text("Ama")}, {"time_played", 0.5f}}}},
        {"empty_table_is_header_and_empty_line",
         "id,date,session_id,chapter,user_id,question,pre_answer,post_answer,time_played\n\n", {}},
        {"header_alone_is_one_line", "a,b", {}},
        {"empty_text", "", {}},
        {"quoted_comma_stays_in_the_value", "a,b\n\"x, y\",\"z\",\n", {Row{{"a", Text("x, y")}, {"b", Text("z")}}}},
        {"an_even_number_of_inner_quotes_stays_in_the_value", "a,b\n\"say \"hi\" now\",\"z\",\n",
         {Row{{"a", Text("say \"hi\" now")}, {"b", Text("z")}}}},
        {"one_inner_quote_joins_the_fields_before_it", "a,b,c\n\"1\",\"say \"hi\",\"x\",\n",
         {Row{{"a", Text("1\",\"say \"hi")}, {"b", Text("x")}, {"c", Text("")}}}},
        {"every_quote_at_either_end_is_stripped", "a\n\"\"\"x\"\"\",\n", {Row{{"a", Text("x")}}}},
        {"backslashes_are_removed", "a\n\"C:\\\\data\\\\x\",\n", {Row{{"a", Text("C:datax")}}}},
        {"empty_and_unquoted_fields", "a,b,c\n5,,\"\"\n", {Row{{"a", 5}, {"b", Text("")}, {"c", Text("")}}}},
        {"a_line_with_an_empty_first_field_is_skipped", "a,b\n,\"x\"\n\"1\",\"y\"\n", {Row{{"a", 1}, {"b", Text("y")}}}},
        {"fields_past_the_names_are_dropped", "a\n\"1\",\"2\",\"3\"\n", {Row{{"a", 1}}}},
        {"a_short_line_fills_the_names_it_has", "a,b,c\n\"1\"\n", {Row{{"a", 1}}}},
        {"a_repeated_name_keeps_the_later_value", "a,a\n\"1\",\"2\"\n", {Row{{"a", 2}}}},
        {"header_names_keep_their_quotes", "\"a\",b\n\"1\",\"2\"\n", {Row{{"\"a\"", 1}, {"b", 2}}}},
        {"crlf_lfcr_and_cr_end_lines", "a\r\n\"1\"\n\r\"2\"\r\"3\"\n", {Row{{"a", 1}}, Row{{"a", 2}}, Row{{"a", 3}}}},
        {"numbers",
         "i,n,f,e,big,dot,word,date,inf\n\"-3\",\"007\",\"-0.25\",\"1e3\",\"2147483648\",\"1,5\",\"nan\",\"2021-03-04\",\"inf\"\n",
         {Row{{"i", -3}, {"n", 7}, {"f", -0.25f}, {"e", 1000.0f}, {"big", 2147483648.0f}, {"dot", Text("1,5")},
              {"word", Text("nan")}, {"date", Text("2021-03-04")}, {"inf", Text("inf")}}}},
        {"a_float_out_of_range_stays_text", "a\n\"1e40\"\n", {Row{{"a", Text("1e40")}}}},
    };
    return cases;
}

class CSVFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CSVFileRead, GivesOneMapPerDataLine) {
    const ReadCase& c = GetParam();
    // Comparing variants also compares which type they hold, so a 1 read as float or text fails
    // where the int 1 is expected.
    EXPECT_EQ(CSVFile::Read(c.data), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Layouts, CSVFileRead, ::testing::ValuesIn(ReadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CSVFileNumbers, WholeNumbersAreIntsAndFractionsFloats) {
    // 2147483647 is the largest 32-bit int; one more no longer fits and becomes a float.
    EXPECT_TRUE(std::holds_alternative<int>(CSVFile::Parse("2147483647")));
    EXPECT_TRUE(std::holds_alternative<float>(CSVFile::Parse("2147483648")));
    EXPECT_TRUE(std::holds_alternative<float>(CSVFile::Parse("93.4561234")));
    // The whole field must be a number: a trailing space or a lone sign leaves it as text.
    EXPECT_TRUE(std::holds_alternative<std::string>(CSVFile::Parse("12 ")));
    EXPECT_TRUE(std::holds_alternative<std::string>(CSVFile::Parse("-")));
}

// The hand-written splits give what the two expressions give through std::regex.
std::vector<std::string> RegexSplit(const std::string& text, std::string_view pattern) {
    // std::regex has no constructor from a string_view, hence the copy.
    const std::regex expression{std::string(pattern)};
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Each piece runs from the end of the previous match to the start of this one. If "\r\n"
    // matches in "a\r\nb", the piece is "a" and start moves to 3, where the rest, "b", begins.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it) {
        const std::size_t at = static_cast<std::size_t>(it->position());
        pieces.push_back(text.substr(start, at - start));
        start = at + static_cast<std::size_t>(it->length());
    }
    // The rest is added even when it is empty, so n matches give n + 1 pieces and an empty text
    // gives one empty piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

// Copies the views into strings so both results compare as the same type. The views refer to the
// text that was split, so that text must still exist here.
std::vector<std::string> Strings(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

TEST(CSVFileSplits, AgreeWithTheExpressions) {
    // Two of these lines hold an odd number of quotes, where it is least obvious which commas
    // split.
    const std::vector<std::string> lines = {
        "",
        ",",
        "a,b,c",
        "\"1\",\"x, y\",\"z\",",
        "\"1\",\"say \"hi\",\"x\",",
        "\"\",\"\"\"\",\",\",",
        ",\"a,\"b\",c\"\",",
    };
    for (const std::string& line : lines) {
        EXPECT_EQ(Strings(CSVFile::SplitFields(line)), RegexSplit(line, CSVFile::SPLIT_RE)) << line;
    }
    // Line ends stand next to each other in both orders, so the texts also check which pairs count
    // as one end and where an empty line appears.
    const std::vector<std::string> texts = {"", "a", "a\n", "a\r\nb", "a\n\rb", "a\n\nb", "\r\r\n\n\r\n", "a\rb\r"};
    for (const std::string& text : texts) {
        EXPECT_EQ(Strings(CSVFile::SplitLines(text)), RegexSplit(text, CSVFile::LINE_SPLIT_RE)) << text;
    }
}

TEST(CSVFileSplits, ALongLineSplitsWithoutTheExpressionEngine) {
    std::string line;
    // 100000 commas leave one empty piece after the last, hence 100001. The line is 800000
    // characters long, and std::regex can recurse as deep as its input is long, so only the
    // hand-written split runs on it.
    for (int i = 0; i < 100000; ++i) line += "\"value\",";
    EXPECT_EQ(CSVFile::SplitFields(line).size(), 100001u);
}

}  // namespace
