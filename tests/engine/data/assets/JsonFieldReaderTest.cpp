/*
 * Each test feeds JSON through a JsonFieldReader into a test record and checks three results: the
 * field values, the problem lines in the ContentReport, and the references queued in
 * PendingReferences. The record's Fields method drives the reading, and Finish then reports the
 * keys that no field claimed. Problems are collected as text with a file name and a path, so the
 * tests compare whole lines. References are only queued here, with slots or field pointers back
 * into the record, so the record must outlive any use of the queue. A table of single mistakes
 * covers the wording of each complaint and shows whether the old value survives.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/JsonFieldWriter.h"
#include "tests/engine/data/assets/TestAssetTypes.h"
#include "tests/engine/data/assets/TestPack.h"

namespace engine {
namespace {

using nlohmann::json;
using testsupport::Lines;
using testsupport::TestDilemma;
using testsupport::TestLinks;
using testsupport::TestValueType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Only a label: the content reaches the reader as parsed JSON, and this name comes back at the
// front of problem lines and in the file member of queued assets.
const char* const FILE_NAME = "assets/dilemmas/market_01.json";

// Reads content into a dilemma the way the loader does; returns the problem lines.
std::vector<std::string> Read(TestDilemma& dilemma, const json& content, PendingReferences& pending) {
    // The report is local, so the returned lines belong to this one read, while the pending
    // references go to the caller, who may inspect or apply them afterwards.
    ContentReport report;
    JsonFieldReader reader(content, FILE_NAME, "", report, pending);
    // No field claims "type", so without this Finish would report it as an unknown field.
    reader.IgnoreKeys({"type"});
    dilemma.Fields(reader);
    // Must come after Fields: a key counts as unknown only once every field has had the chance to
    // claim it. Without this call a misspelt key would go unnoticed.
    reader.Finish();
    return Lines(report);
}

// Runs the same Fields method against a writer, which gives a snapshot of the record. Comparing
// two snapshots shows whether a read changed any field that Fields visits.
json Written(TestDilemma& dilemma) {
    JsonFieldWriter writer;
    dilemma.Fields(writer);
    return writer.Result();
}

TEST(JsonFieldReaderTest, ReadsEveryValueForm) {
    // The arguments after the text are no callback, exceptions on, and comments ignored. Without
    // the last one the comment after "Title" would make the parse throw.
    const json content = json::parse(R"({
        "type": "TestDilemma",
        "Title": "Market day",  // comments are allowed in content
        "Urgent": true,
        "Cost": 3.0,
        "Weight": 2,
        "Category": "Education",
        "Offset": [3, -4.5],
        "Position": [7, 8],
        "Tint": "orange",
        "Fade": {"keys": [[0, 0], [1, 2, 0.5], [2, 1, "-Infinity", "Infinity"]], "postWrap": "PingPong"},
        "Sky": {"mode": "Fixed", "colorKeys": [["#FF000080", 0], [[0, 0, 1], 1]], "alphaKeys": [[0.25, 0.5]]},
        "Days": [1, 2, 3],
        "Thresholds": [0, 0.25, 1],
        "FirstChoice": {"Text": "No", "AffectedValues": [{"ValueType": "Friends", "Amount": -2}]},
        "Choices": [{}, {"Text": "Maybe"}]
    })", nullptr, true, true);
    TestDilemma dilemma;
    PendingReferences pending;
    EXPECT_THAT(Read(dilemma, content, pending), IsEmpty());

    EXPECT_EQ(dilemma.title, "Market day");
    EXPECT_TRUE(dilemma.urgent);
    // Written as 3.0 in the content: a number with a decimal point is accepted for a whole number
    // as long as its fraction is zero, while 2.5 is refused in the mistake table below.
    EXPECT_EQ(dilemma.cost, 3);
    EXPECT_FLOAT_EQ(dilemma.weight, 2.0f);
    EXPECT_EQ(dilemma.category, TestValueType::Education);
    EXPECT_EQ(dilemma.offset, Vector2(3, -4.5f));
    // Two numbers are enough for a Vector3; z becomes 0.
    EXPECT_EQ(dilemma.position, Vector3(7, 8, 0));
    EXPECT_EQ(dilemma.tint, *Color::FromHtml("orange"));

    ASSERT_EQ(dilemma.fade.Length(), 3);
    // Tangents left out of a key become 0, from the right: [0, 0] has neither, and [1, 2, 0.5]
    // gives only the in tangent.
    EXPECT_EQ(dilemma.fade.Keys()[0], (Keyframe{0, 0, 0, 0}));
    EXPECT_EQ(dilemma.fade.Keys()[1], (Keyframe{1, 2, 0.5f, 0}));
    // JSON has no number for infinity, so tangents accept the strings "Infinity" and "-Infinity".
    EXPECT_EQ(dilemma.fade.Keys()[2].inTangent, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(dilemma.fade.Keys()[2].outTangent, std::numeric_limits<float>::infinity());
    // The content sets only postWrap, so the other end stays at Clamp.
    EXPECT_EQ(dilemma.fade.PreWrapMode(), WrapMode::Clamp);
    EXPECT_EQ(dilemma.fade.PostWrapMode(), WrapMode::PingPong);

    EXPECT_EQ(dilemma.sky.Mode(), GradientMode::Fixed);
    ASSERT_EQ(dilemma.sky.ColorKeys().size(), 2u);
    // Eight hex digits carry alpha last: 80 in hex is 128.
    EXPECT_EQ(dilemma.sky.ColorKeys()[0].color, Color::FromBytes(255, 0, 0, 128));
    // Three channels without alpha mean fully opaque, so [0, 0, 1] equals blue.
    EXPECT_EQ(dilemma.sky.ColorKeys()[1].color, Color::blue);
    EXPECT_FLOAT_EQ(dilemma.sky.ColorKeys()[1].time, 1.0f);
    ASSERT_EQ(dilemma.sky.AlphaKeys().size(), 1u);
    // An alpha key is written value first and time second, so [0.25, 0.5] is alpha 0.25 at time
    // 0.5.
    EXPECT_FLOAT_EQ(dilemma.sky.AlphaKeys()[0].alpha, 0.25f);

    EXPECT_THAT(dilemma.days, ElementsAre(1, 2, 3));
    EXPECT_THAT(dilemma.thresholds, ElementsAre(0.0f, 0.25f, 1.0f));
    EXPECT_EQ(dilemma.firstChoice.text, "No");
    ASSERT_EQ(dilemma.firstChoice.effects.size(), 1u);
    EXPECT_EQ(dilemma.firstChoice.effects[0].valueType, TestValueType::Friends);
    EXPECT_EQ(dilemma.firstChoice.effects[0].amount, -2);
    ASSERT_EQ(dilemma.choices.size(), 2u);
    EXPECT_EQ(dilemma.choices[0].text, "Yes");  // a record's left-out field keeps its default
    EXPECT_EQ(dilemma.choices[1].text, "Maybe");
}

TEST(JsonFieldReaderTest, FieldsLeftOutKeepTheirDefaults) {
    TestDilemma dilemma;
    // These two values differ from what a fresh record holds, so a reader that reset absent fields
    // instead of leaving them alone would fail the comparison. The effects also show that an empty
    // "FirstChoice" object keeps what the nested record already had.
    dilemma.days = {9};
    dilemma.firstChoice.effects = {{TestValueType::Education, 4}};
    const json before = Written(dilemma);
    PendingReferences pending;
    EXPECT_THAT(Read(dilemma, json::parse(R"({"type": "TestDilemma", "FirstChoice": {}})"), pending), IsEmpty());
    EXPECT_EQ(Written(dilemma), before);
    // An absent reference field queues nothing, unlike an explicit null, which does get an entry.
    EXPECT_TRUE(pending.assets.empty());
    EXPECT_TRUE(pending.templates.empty());
}

// One row of the table: content with a single mistake, and the path and message expected for it.
// The message is a std::string rather than a pointer because some rows build it by joining
// strings, and a pointer into such a temporary would dangle.
struct Mistake {
    const char* what;
    const char* content;
    const char* path;
    std::string message;
    bool keepsEverything = true;  // false where the good part of a list is still read
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Mistake. Failures then name the row instead of dumping its bytes.
void PrintTo(const Mistake& mistake, std::ostream* out) { *out << mistake.what; }

class JsonFieldReaderMistakeTest : public ::testing::TestWithParam<Mistake> {};

// Stops right after "found " so that each row can append the offending value as the reader prints
// it.
const std::string COLOUR_EXPECTED = R"(expected a colour ("#RRGGBB", "#RRGGBBAA", a colour name or [r, g, b, a]), found )";

// Keep one mistake per row, since the test expects exactly one line. Numbers in a path are
// zero-based positions: in "/Sky/alphaKeys/0/1" the 0 is the first key and the 1 its time. A near
// miss such as "Frends" earns a suggestion, "Zebra" gets none, and a long offending value is cut
// and ends in three dots. Rows whose mistake sits inside a list element pass false at the end,
// because the list itself is still filled.
INSTANTIATE_TEST_SUITE_P(
    EachKind, JsonFieldReaderMistakeTest,
    ::testing::Values(
        Mistake{"unknown field", R"({"Titel": "x"})", "/Titel", R"(unknown field "Titel" (did you mean Title?))"},
        Mistake{"unknown field far from any", R"({"Zebra": 1})", "/Zebra", R"(unknown field "Zebra")"},
        Mistake{"unknown field in a record", R"({"FirstChoice": {"Txt": "a"}})", "/FirstChoice/Txt",
                R"(unknown field "Txt" (did you mean Text?))"},
        Mistake{"unknown field in a record in a list", R"({"Choices": [{}, {"AffectedValues": [{"Amont": 1}]}]})",
                "/Choices/1/AffectedValues/0/Amont", R"(unknown field "Amont" (did you mean Amount?))", false},
        Mistake{"text for a whole number", R"({"Cost": "abc"})", "/Cost", R"(expected a whole number, found "abc")"},
        Mistake{"fraction for a whole number", R"({"Cost": 2.5})", "/Cost", "expected a whole number, found 2.5"},
        Mistake{"whole number out of range", R"({"Cost": 3000000000})", "/Cost",
                "expected a whole number from -2147483648 to 2147483647, found 3000000000"},
        Mistake{"bool for a number", R"({"Weight": true})", "/Weight", "expected a number, found true"},
        Mistake{"number for a bool", R"({"Urgent": 1})", "/Urgent", "expected true or false, found 1"},
        Mistake{"number for text", R"({"Title": 3})", "/Title", "expected text, found 3"},
        Mistake{"short vector", R"({"Offset": [1]})", "/Offset", "expected [x, y], found [1]"},
        Mistake{"text for a vector", R"({"Position": "up"})", "/Position", R"(expected [x, y, z], found "up")"},
        Mistake{"bad colour", R"({"Tint": "#GGG"})", "/Tint", COLOUR_EXPECTED + R"("#GGG")"},
        Mistake{"colour with five channels", R"({"Tint": [1, 1, 1, 1, 1]})", "/Tint", COLOUR_EXPECTED + "[1,1,1,1,1]"},
        Mistake{"misspelt enum", R"({"Category": "Frends"})", "/Category",
                R"(unknown TestValueType "Frends" (did you mean Friends?; expected Friends, Family, Education))"},
        Mistake{"unknown enum", R"({"Category": "Money"})", "/Category",
                R"(unknown TestValueType "Money" (expected Friends, Family, Education))"},
        Mistake{"number for an enum", R"({"Category": 1})", "/Category",
                "expected a TestValueType (Friends, Family, Education), found 1"},
        Mistake{"enum deep in records", R"({"FirstChoice": {"AffectedValues": [{"ValueType": "Educaton"}]}})",
                "/FirstChoice/AffectedValues/0/ValueType",
                R"(unknown TestValueType "Educaton" (did you mean Education?; expected Friends, Family, Education))",
                false},
        Mistake{"object for a list", R"({"Days": {"a": 1}})", "/Days", R"(expected a list, found {"a":1})"},
        Mistake{"bad list element", R"({"Days": [1, "x"]})", "/Days/1", R"(expected a whole number, found "x")", false},
        Mistake{"fixed array too short", R"({"Thresholds": [1, 2]})", "/Thresholds",
                "expected an array of 3 elements, found 2"},
        Mistake{"number for a fixed array", R"({"Thresholds": 1})", "/Thresholds",
                "expected an array of 3 elements, found 1"},
        Mistake{"number for a record", R"({"FirstChoice": 3})", "/FirstChoice", "expected an object with fields, found 3"},
        Mistake{"number for an asset", R"({"Portrait": 5})", "/Portrait", "expected the name of a Sprite, found 5"},
        Mistake{"number in a list of assets", R"({"Quizzes": [true]})", "/Quizzes/0",
                "expected the name of a TestQuiz, found true", false},
        Mistake{"number for a template", R"({"Panel": 1})", "/Panel", "expected a template name, found 1"},
        Mistake{"list for a curve", R"({"Fade": [1]})", "/Fade",
                R"(expected a curve {"keys": [[time, value, inTangent, outTangent], ...]}, found [1])"},
        Mistake{"bad curve key", R"({"Fade": {"keys": [[0, 1], [1]]}})", "/Fade/keys/1",
                "expected a key [time, value, inTangent, outTangent] (tangents may be left out), found [1]"},
        Mistake{"two curve keys at one time", R"({"Fade": {"keys": [[0, 1], [0, 2]]}})", "/Fade/keys/1",
                "two keys have the same time 0"},
        Mistake{"misspelt wrap mode", R"({"Fade": {"keys": [], "postWrap": "Loops"}})", "/Fade/postWrap",
                R"(unknown WrapMode "Loops" (did you mean Loop?; expected Clamp, Loop, PingPong))"},
        Mistake{"unknown curve field", R"({"Fade": {"keys": [], "prewrap": "Loop"}})", "/Fade/prewrap",
                R"(unknown field "prewrap" (did you mean preWrap?))"},
        Mistake{"bad gradient colour", R"({"Sky": {"colorKeys": [["#12", 0]]}})", "/Sky/colorKeys/0/0",
                COLOUR_EXPECTED + R"("#12")"},
        Mistake{"gradient time out of range", R"({"Sky": {"alphaKeys": [[1, 50]]}})", "/Sky/alphaKeys/0/1",
                "expected a time from 0 to 1, found 50"},
        Mistake{"misspelt gradient mode", R"({"Sky": {"mode": "Blnd"}})", "/Sky/mode",
                R"(unknown GradientMode "Blnd" (did you mean Blend?; expected Blend, Fixed))"},
        Mistake{"too many gradient keys", R"({"Sky": {"alphaKeys": [[1,0],[1,0],[1,0],[1,0],[1,0],[1,0],[1,0],[1,0],[1,1]]}})",
                "/Sky/alphaKeys", "a gradient holds at most 8 alpha keys, found 9"},
        Mistake{"long value shown cut", R"({"Title": ["aaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbb", "cccccccccccccccccccc"]})",
                "/Title", R"(expected text, found ["aaaaaaaaaaaaaaaaaaaa","bbbbbbbbbbbbbbbbbbbb","ccccccccc...)"}));

TEST_P(JsonFieldReaderMistakeTest, IsReportedWithFileAndPathAndTheFieldKeepsItsValue) {
    const Mistake& mistake = GetParam();
    TestDilemma dilemma;
    // Taken before the read, because Read works on this same object.
    const json defaults = Written(dilemma);
    PendingReferences pending;
    // ElementsAre with one argument also fails on a second line, so a mistake must not cause
    // follow-up complaints.
    EXPECT_THAT(Read(dilemma, json::parse(mistake.content), pending),
                ElementsAre(std::string(FILE_NAME) + " @" + mistake.path + ": " + mistake.message));
    // For curves this means all or nothing: the row with keys [[0, 1], [1]] has a good first key,
    // yet the whole curve must stay as it was. Plain lists are different: [1, "x"] for "Days" is
    // exempt from this check.
    if (mistake.keepsEverything) {
        EXPECT_EQ(Written(dilemma), defaults);
    }
    // A value of the wrong type for an asset field is reported and not queued, so nothing is left
    // to resolve later.
    EXPECT_TRUE(pending.assets.empty());
}

TEST(JsonFieldReaderTest, PathsStartAtTheBasePathAndUnknownKeysWaitForFinish) {
    const json content = json::parse(R"({"name": "a", "type": "TestDilemma", "Cost": "x", "Titel": "y"})");
    TestDilemma dilemma;
    ContentReport report;
    PendingReferences pending;
    // The reader stands for one entry inside a larger file, so the base path is put in front of
    // each field's own path: "/assets/2" and "Cost" give "/assets/2/Cost".
    JsonFieldReader reader(content, "assets/set.json", "/assets/2", report, pending);
    reader.IgnoreKeys({"name", "type"});
    dilemma.Fields(reader);
    // Before Finish only the bad value is known; "Titel" is not yet reported because a later field
    // could still claim it.
    EXPECT_THAT(Lines(report), ElementsAre(R"(assets/set.json @/assets/2/Cost: expected a whole number, found "x")"));
    reader.Finish();
    // The second call must add nothing, so calling Finish again does not repeat the unknown keys.
    reader.Finish();
    EXPECT_THAT(Lines(report), ElementsAre(R"(assets/set.json @/assets/2/Cost: expected a whole number, found "x")",
                                           R"(assets/set.json @/assets/2/Titel: unknown field "Titel" (did you mean Title?))"));
}

TEST(JsonFieldReaderTest, KeysAreEscapedInPaths) {
    // Paths follow JSON Pointer escaping, where "~" becomes "~0" and "/" becomes "~1", so a slash
    // inside a key cannot be taken for a level. The message itself shows the key unescaped.
    const json content = json::parse(R"({"a/b~c": 1})");
    TestDilemma dilemma;
    PendingReferences pending;
    EXPECT_THAT(Read(dilemma, content, pending), ElementsAre(std::string(FILE_NAME) + R"( @/a~1b~0c: unknown field "a/b~c")"));
}

TEST(JsonFieldReaderTest, ContentThatIsNotAnObjectIsOneProblem) {
    TestDilemma dilemma;
    PendingReferences pending;
    // The problem is at the root, whose path is empty, so the colon directly follows the "@". The
    // fields do not each add a complaint of their own.
    EXPECT_THAT(Read(dilemma, json::parse("[1, 2]"), pending),
                ElementsAre(std::string(FILE_NAME) + " @: expected an object with fields, found [1,2]"));
}

TEST(JsonFieldReaderTest, QueuesReferencesWithWhereTheyWereWritten) {
    const json content = json::parse(R"({"Portrait": "art/map.png", "FollowUp": null, "Quizzes": ["quizzes/a", ""],
                                         "Panel": "ui/question"})");
    TestDilemma dilemma;
    PendingReferences pending;
    ASSERT_THAT(Read(dilemma, content, pending), IsEmpty());

    // One for the portrait, one for the null and two for the list, where the empty name also gets
    // an entry. The order is that of the fields, not of the keys: nlohmann::json sorts its keys,
    // which would put "FollowUp" before "Portrait".
    ASSERT_EQ(pending.assets.size(), 4u);
    EXPECT_EQ(pending.assets[0].name, "art/map.png");
    EXPECT_EQ(pending.assets[0].file, FILE_NAME);
    EXPECT_EQ(pending.assets[0].path, "/Portrait");
    EXPECT_EQ(pending.assets[0].slot->TargetType(), typeid(Sprite));
    EXPECT_EQ(pending.assets[1].name, "");  // null: none, queued so that it applies in order
    EXPECT_EQ(pending.assets[1].path, "/FollowUp");
    EXPECT_EQ(pending.assets[2].name, "quizzes/a");
    EXPECT_EQ(pending.assets[2].path, "/Quizzes/0");
    EXPECT_EQ(pending.assets[3].path, "/Quizzes/1");
    // The list already has its full length before anything is resolved.
    ASSERT_EQ(dilemma.quizzes.size(), 2u);

    // The queued slot sets the field it was read from.
    TestDilemma other;
    EXPECT_TRUE(pending.assets[1].slot->Set(&other));
    EXPECT_EQ(dilemma.followUp, &other);

    ASSERT_EQ(pending.templates.size(), 1u);
    // A template entry holds the address of the field itself, so the record must not move or die
    // before the entry is applied.
    EXPECT_EQ(pending.templates[0].field, &dilemma.panel);
    EXPECT_EQ(pending.templates[0].name, "ui/question");
    EXPECT_EQ(pending.templates[0].path, "/Panel");
}

TEST(JsonFieldReaderTest, QueuesObjectPathsWithTheObjectRoot) {
    World world;
    SceneObject& root = world.CreateObject("Panel");
    const json content = json::parse(R"({"Button": "Row/Button", "None": null, "Root": 4})");
    TestLinks links;
    ContentReport report;
    PendingReferences pending;
    // The last argument is the object that written paths start from; the reader passes it on with
    // each queued path.
    JsonFieldReader reader(content, "templates/ui/panel.json", "/components/0", report, pending, &root);
    links.Fields(reader);
    reader.Finish();
    EXPECT_THAT(Lines(report), ElementsAre(R"(templates/ui/panel.json @/components/0/Root: expected an object path ("Parent/Child"), found 4)"));
    // "Root" was refused and "None" is null, which leaves two entries. No object "Row/Button"
    // exists under the panel, yet that is no problem here: reading only queues the path and does
    // not look it up.
    ASSERT_EQ(pending.objects.size(), 2u);
    EXPECT_EQ(pending.objects[0].objectPath, "Row/Button");
    EXPECT_EQ(pending.objects[0].root, &root);
    EXPECT_EQ(pending.objects[0].path, "/components/0/Button");
    EXPECT_EQ(pending.objects[1].objectPath, "");
    EXPECT_FALSE(pending.objects[1].slot->WantsComponent());
}

}  // namespace
}  // namespace engine
