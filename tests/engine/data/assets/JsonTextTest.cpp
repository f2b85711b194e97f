#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/JsonText.h"
#include "tests/engine/data/assets/TestPack.h"

namespace engine {
namespace {

using nlohmann::json;
using testsupport::Lines;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(JsonTextTest, ParsesCommentsAndReportsSyntaxErrorsWithLineAndColumn) {
    ContentReport report;
    const auto parsed = JsonText::Parse("// a pack file\n{\"a\": 1, /* two */ \"b\": 2}\n", "pack.json", report);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, json::parse(R"({"a": 1, "b": 2})"));
    EXPECT_THAT(Lines(report), IsEmpty());

    EXPECT_FALSE(JsonText::Parse("{\n  \"a\": [1, 2\n", "pack.json", report).has_value());
    EXPECT_THAT(Lines(report), ElementsAre("pack.json @: invalid JSON at line 3, column 1: syntax error while parsing "
                                           "array - unexpected end of input; expected ']'"));
}

// Found by the content fuzzer: a number too large for a double is not a syntax error, and it
// escaped the loader as an exception.
TEST(JsonTextTest, ANumberTooLargeToHoldIsReportedNotThrown) {
    ContentReport report;
    EXPECT_FALSE(JsonText::Parse("{\"a\": 1" + std::string(400, '6') + "}", "assets/big.json", report).has_value());
    ASSERT_EQ(report.Count(), 1u);
    EXPECT_THAT(report.Problems()[0].message, ::testing::StartsWith("invalid JSON: number overflow parsing '1666"));
}

TEST(JsonTextTest, ReadFileReportsAFileThatCannotBeRead) {
    testsupport::TestPack pack;
    ContentReport report;
    EXPECT_FALSE(JsonText::ReadFile(pack.Path() / "missing.json", "missing.json", report).has_value());
    EXPECT_THAT(Lines(report), ElementsAre("missing.json @: cannot read this file"));
}

TEST(JsonTextTest, ShowCutsLongValuesBetweenCharacters) {
    std::string accents;
    for (int i = 0; i < 40; ++i) accents += "\xC3\xA9";  // é, two bytes each
    const std::string shown = JsonText::Show(json("x" + accents));  // the cut falls inside an é
    EXPECT_LE(shown.size(), JsonText::MAX_SHOWN_LENGTH);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(shown, "\"x" + accents.substr(0, 54) + "...");
    EXPECT_EQ(JsonText::Show(json::parse(R"({"a": [1, "x"]})")), R"({"a":[1,"x"]})");
}

// A hostile or broken pack file: deep nesting and a file too large to read whole are one problem
// each, with the file named, through the asset loader the game and the checker use.
TEST(JsonTextTest, DeepOrHugeFilesAreOneProblemEachNotACrash) {
    testsupport::TestPack pack;
    pack.Write("assets/deep.json", "{\"type\": \"Nothing\", \"x\": " + std::string(50000, '[') + std::string(50000, ']') + "}");
    pack.Write("assets/huge.json", "{}");
    std::filesystem::resize_file(pack.Path() / "assets/huge.json", (17u << 20));
    ContentReport report;
    EXPECT_FALSE(JsonText::ReadFile(pack.Path() / "assets/deep.json", "assets/deep.json", report).has_value());
    EXPECT_FALSE(JsonText::ReadFile(pack.Path() / "assets/huge.json", "assets/huge.json", report).has_value());
    EXPECT_THAT(Lines(report),
                ElementsAre("assets/deep.json @: invalid JSON: nested deeper than 256 levels at line 1, column 281",
                            "assets/huge.json @: cannot read this file: it is 17 MiB, larger than the 16 MiB a file "
                            "read whole may be"));
}

TEST(JsonTextTest, ShowPrintsOnlyAnExcerptOfADeepValue) {
    json deep = json::array();
    for (int i = 0; i < 50000; ++i) deep = json::array({std::move(deep)});
    EXPECT_EQ(JsonText::Show(deep), std::string(57, '[') + "...");
}

}  // namespace
}  // namespace engine
