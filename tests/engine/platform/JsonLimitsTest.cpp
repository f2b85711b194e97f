/*
 * Checks three guards on JSON input: a scan of raw text for nesting depth, a shortened rendering
 * of a parsed value for messages, and a size test on a file. The inputs sit at and just past each
 * limit or far beyond it, and the expected messages are compared whole, so a change of wording
 * fails here too.
 */
#include "engine/platform/JsonLimits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {

std::string Nested(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

struct DepthCase {
    const char* name;
    std::string text;
    const char* found;  // nullptr: within the limit
};

class JsonDepthTest : public testing::TestWithParam<DepthCase> {};

TEST_P(JsonDepthTest, NestingPastTheLimitIsFoundWithItsLineAndColumn) {
    const std::optional<std::string> deep = JsonLimits::TooDeep(GetParam().text);
    if (!GetParam().found) {
        EXPECT_EQ(deep, std::nullopt);
    } else {
        ASSERT_TRUE(deep);
        EXPECT_EQ(*deep, GetParam().found);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonDepthTest,
    testing::Values(
        DepthCase{"AtTheLimit", Nested(256), nullptr},
        DepthCase{"OnePast", Nested(257), "nested deeper than 256 levels at line 1, column 257"},
        DepthCase{"FiftyThousandDeep", Nested(50000), "nested deeper than 256 levels at line 1, column 257"},
        DepthCase{"ObjectsCountToo", "{\"a\":\n  " + std::string(257, '{'), "nested deeper than 256 levels at line 2, column 258"},
        DepthCase{"BracketsInStringsAndCommentsDoNotCount",
                  "[\"" + std::string(300, '[') + "\\\"\", // " + std::string(300, '[') + "\n/* " + std::string(300, '{') +
                      " */ 1]",
                  nullptr}),
    [](const testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

TEST(JsonExcerptTest, ADeepOrLongValueIsShownCutWithoutWalkingAllOfIt) {
    nlohmann::json deep = nlohmann::json::array();
    // Each pass wraps the previous value in a one-element array; the move avoids copying the whole
    // chain every time.
    for (int i = 0; i < 50000; ++i) deep = nlohmann::json::array({std::move(deep)});
    const std::string shown = JsonLimits::Excerpt(deep);
    EXPECT_EQ(shown.size(), JsonLimits::EXCERPT_LENGTH);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(JsonLimits::Excerpt(nlohmann::json::parse(R"({"a": [1, "x"], "b": null})")), R"({"a":[1,"x"],"b":null})");
    // One opening quote, 56 letters and three dots make 60 characters, so the closing quote is cut
    // off as well.
    EXPECT_EQ(JsonLimits::Excerpt(std::string(100, 'e')), "\"" + std::string(56, 'e') + "...");
}

TEST(JsonFileSizeTest, AFileLargerThanTheLimitIsNamedWithItsSizeAndTheLimit) {
    testsupport::TempFolder folder;
    const std::filesystem::path big = folder / "big.json";
    std::ofstream(big).put('[');
    std::filesystem::resize_file(big, (20u << 20));  // sparse: no 20 MiB written
    EXPECT_EQ(JsonLimits::TooLarge(big), "is 20 MiB, larger than the 16 MiB a file read whole may be");
    // A file of exactly the limit still passes; only a larger one is reported.
    std::filesystem::resize_file(big, JsonLimits::MAX_FILE_BYTES);
    EXPECT_EQ(JsonLimits::TooLarge(big), std::nullopt);
    EXPECT_EQ(JsonLimits::TooLarge(folder / "missing.json"), std::nullopt);
}

}  // namespace
}  // namespace engine
