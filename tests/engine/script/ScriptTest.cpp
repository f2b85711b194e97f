/*
 * Feeds script text to the parser, one JSON object per line, and checks the steps or the error
 * that come out. The first test runs a valid script through and inspects the fields each kind of
 * step fills; the second puts one bad line at a time after a good one and compares the start of
 * the message. Nothing is played: only parsing is exercised.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "engine/script/Script.h"

namespace engine {
namespace {

TEST(ScriptTest, ParsesEveryStepKindAndSkipsCommentsAndBlankLines) {
    const Script script = Script::Parse(R"(// a whole playthrough
{"wait": 1.5}
# the map
{"click": "Canvas/Map/Market"}

{"drag": {"from": "Canvas/Card", "to": [900, 300], "screenshot": "mid_drag.png"}}
{"type": {"into": "Canvas/Name", "text": "Ama", "submit": true}}
{"key": "Escape"}
{"hold": {"on": "Canvas/Card", "seconds": 1}}
{"expect": {"active": "Canvas/Map"}, "within": 3}
{"expect": {"text": "Canvas/Title", "contains": "Market"}}
{"screenshot": "map.png"}
)",
                                        "play.jsonl");
    using Kind = ScriptStep::Kind;
    const auto& steps = script.Steps();
    // This has to be an ASSERT, since the indexing below would run past the end of a shorter list.
    ASSERT_EQ(steps.size(), 9u);
    const Kind kinds[] = {Kind::Wait, Kind::Click, Kind::Drag, Kind::Type, Kind::Key,
                          Kind::Hold, Kind::ExpectActive, Kind::ExpectTextContains, Kind::Screenshot};
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].kind, kinds[i]) << steps[i].source;
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_DOUBLE_EQ(steps[0].seconds, 1.5);
    EXPECT_EQ(steps[1].target.path, "Canvas/Map/Market");
    EXPECT_EQ(steps[2].target.path, "Canvas/Card");
    ASSERT_TRUE(steps[2].to.point.has_value());
    EXPECT_FLOAT_EQ(steps[2].to.point->x, 900);
    // The script gives this drag no duration, so 0.3 is the default.
    EXPECT_DOUBLE_EQ(steps[2].seconds, 0.3);
    EXPECT_EQ(steps[2].text, "mid_drag.png") << "taken while the pointer is still down";
    EXPECT_TRUE(steps[3].submit);
    EXPECT_EQ(steps[3].text, "Ama");
    // The "within" of an expect step is stored in the same field as the duration of a wait.
    EXPECT_DOUBLE_EQ(steps[6].seconds, 3);
    EXPECT_EQ(steps[8].text, "map.png");
}

TEST(ScriptTest, ABadLineNamesTheScriptLineAndWhatIsWrong) {
    // The opening brace is level 1 and the first bracket, at column 11, is level 2. The 256th
    // bracket, at column 266, is therefore level 257, the first one over the limit that the
    // expected message names.
    const std::string deep = "{\"click\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Each message is only the start of the expected text, so long endings such as the full list
    // of keys can change without touching the table. The lines are std::string because some are
    // built at run time.
    const struct {
        std::string line;
        const char* message;
    } cases[] = {
        {R"({"wiat": 1})", "play.jsonl:2: unknown step {\"wiat\":1}"},
        {R"({"wait": -1})", "play.jsonl:2: wait must be a number of seconds, not -1"},
        {R"({"click": 3})", "play.jsonl:2: click must be an object path or a screen point [x, y], not 3"},
        {R"({"drag": {"from": "A"}})", "play.jsonl:2: \"drag\" needs \"to\""},
        {R"({"key": "Esc"})", "play.jsonl:2: unknown key \"Esc\" (expected one of None, Escape"},
        {R"({"key": "COUNT"})", "play.jsonl:2: unknown key \"COUNT\" (expected one of None, Escape"},
        {R"({"expect": {"text": "A"}})", "play.jsonl:2: \"expect\" with \"text\" needs \"equals\" or \"contains\""},
        {R"({"screenshot": "../outside.png"})", "play.jsonl:2: a screenshot is a file name inside the screenshots folder"},
        {R"({"click": "A")", "play.jsonl:2: not a JSON object"},
        {deep, "play.jsonl:2: not a JSON object: nested deeper than 256 levels at line 1, column 266"},
        {R"({"wiat": )" + std::string(400, 'x') + "}", "play.jsonl:2: not a JSON object"},
        {R"({"drag": {"from": "A", "to": "B", "screenshot": "../../etc/x.png"}})",
         "play.jsonl:2: a screenshot is a file name inside the screenshots folder, not \"../../etc/x.png\""},
        {R"({"drag": {"from": "A", "to": "B", "screenshot": "/tmp/x.png"}})", "play.jsonl:2: a screenshot is a file name inside"},
        {R"({"wait": 1, "colour": 2})", "play.jsonl:2: unknown key \"colour\" in the \"wait\" step (it takes wait)"},
        {R"({"drag": {"from": "A", "to": "B", "secs": 1}})",
         "play.jsonl:2: unknown key \"secs\" in the \"drag\" step (it takes from, to, seconds, screenshot)"},
        {R"({"expect": {"active": "A"}, "whithin": 3})", "play.jsonl:2: unknown key \"whithin\" in the \"expect\" step"},
        {R"({"wait": 100000})", "play.jsonl:2: wait of 100000 s is more than a play needs (at most 3600 s)"},
    };
    for (const auto& c : cases) {
        try {
            Script::Parse(std::string("{\"wait\": 0}\n") + c.line, "play.jsonl");
            // ADD_FAILURE lets the remaining cases run, and the cut to 80 characters keeps the
            // deeply nested line from flooding the output.
            ADD_FAILURE() << "no error for " << c.line.substr(0, 80);
        } catch (const ArgumentError& error) {
            EXPECT_THAT(error.what(), ::testing::StartsWith(c.message)) << c.line.substr(0, 80);
        }
    }
}

}  // namespace
}  // namespace engine
