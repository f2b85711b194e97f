/*
 * These tests run a record's Fields method against a JsonFieldWriter and check the JSON it
 * returns. One compares the written forms with literal JSON, one sends a filled record through
 * text, reader and asset resolution and expects an equal copy, and one covers links to scene
 * objects. Reader and writer share the Fields method, so the round trip holds only while both
 * agree on the form of every kind of value. Object links depend on the root given to the writer,
 * which also collects the objects it cannot express as a path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/JsonFieldWriter.h"
#include "tests/engine/data/assets/TestAssetTypes.h"
#include "tests/engine/data/assets/TestPack.h"

namespace engine {
namespace {

using nlohmann::json;
using testsupport::Lines;
using testsupport::TestChoice;
using testsupport::TestDilemma;
using testsupport::TestLinks;
using testsupport::TestPack;
using testsupport::TestQuiz;
using testsupport::TestValueType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Used for curve tangents, which have to be written as strings, since JSON has no number for
// infinity.
constexpr float INF = std::numeric_limits<float>::infinity();

// Returns only the JSON and drops the writer, so a test that also needs the list of external
// objects has to build its own writer.
template <class T>
json Written(T& value, SceneObject* objectRoot = nullptr) {
    JsonFieldWriter writer(objectRoot);
    value.Fields(writer);
    return writer.Result();
}

TEST(JsonFieldWriterTest, WritesTheAuthoredForms) {
    Sprite portrait;
    // The writer puts this name into the JSON, not anything about the picture itself.
    portrait.SetIdentity("art/map.png", "Sprite");
    TestDilemma dilemma;
    dilemma.weight = 0.3f;
    dilemma.category = TestValueType::Education;
    dilemma.tint = Color::FromBytes(255, 128, 0, 64);
    dilemma.fade = AnimationCurve({{0, 1, 0, INF}, {2, 0.5f, -INF, 0}});
    dilemma.fade.SetPostWrapMode(WrapMode::Loop);
    dilemma.sky = Gradient({{Color::red, 0}, {Color::blue, 1}}, {{0.5f, 0.25f}}, GradientMode::Fixed);
    dilemma.portrait = &portrait;

    const json written = Written(dilemma);
    // Compared as text because 0.3f widened to a double is about 0.300000012; the file should show
    // the short decimal that still reads back as the same float.
    EXPECT_EQ(written["Weight"].dump(), "0.3");
    EXPECT_EQ(written["Category"], "Education");
    // The bytes 255, 128, 0 and 64 are FF, 80, 00 and 40 in hex, with alpha last.
    EXPECT_EQ(written["Tint"], "#FF800040");
    // Not set above, like the thresholds and the first choice below: the writer puts out fields
    // that still have their defaults instead of skipping them.
    EXPECT_EQ(written["Offset"], json::parse("[1, 2]"));
    // All four numbers of a key and both wrap modes are written even where the reader would let
    // them be left out.
    EXPECT_EQ(written["Fade"], json::parse(R"({"keys": [[0, 1, 0, "Infinity"], [2, 0.5, "-Infinity", 0]],
                                               "preWrap": "Clamp", "postWrap": "Loop"})"));
    EXPECT_EQ(written["Sky"], json::parse(R"({"mode": "Fixed", "colorKeys": [["#FF0000FF", 0], ["#0000FFFF", 1]],
                                              "alphaKeys": [[0.5, 0.25]]})"));
    EXPECT_EQ(written["Thresholds"], json::parse("[0.1, 0.5, 0.9]"));
    EXPECT_EQ(written["FirstChoice"], json::parse(R"({"Text": "Yes", "AffectedValues": []})"));
    EXPECT_EQ(written["Portrait"], "art/map.png");
    // An empty asset or template reference is written as an explicit null, so the key stays
    // visible in the output.
    EXPECT_EQ(written["FollowUp"], nullptr);
    EXPECT_EQ(written["Panel"], nullptr);
    // A colour that is not whole bytes keeps its exact channels.
    dilemma.tint = Color(0.3f, 1.5f, 0, 1);
    // 0.3 * 255 is 76.5, and 1.5 lies above the largest byte value, so hex digits would lose both.
    EXPECT_EQ(Written(dilemma)["Tint"], json::parse("[0.3, 1.5, 0, 1]"));
}

// Every kind with values other than its default, references included; written out as text, read
// back into a fresh dilemma and resolved, everything compares equal.
TEST(JsonFieldWriterTest, WriteThenReadGivesEqualValuesForEveryKind) {
    testsupport::RegisterTestAssetTypes();
    TestPack pack;
    // The file only has to exist under this name: the reference to it resolves without a problem
    // although the bytes are no image.
    pack.Write("art/face.png", "not really a picture");
    AssetDatabase database(pack.Path());
    auto quiz = std::make_unique<TestQuiz>();
    quiz->SetIdentity("quizzes/a", "TestQuiz");
    // Ownership moves into the database and the local pointer is left null, so the returned
    // reference is the one to keep. The cast restores the concrete type needed for the fields
    // below.
    TestQuiz& quizA = static_cast<TestQuiz&>(database.Add(std::move(quiz)));
    auto next = std::make_unique<TestDilemma>();
    next->SetIdentity("dilemmas/next", "TestDilemma");
    TestDilemma& nextDilemma = static_cast<TestDilemma&>(database.Add(std::move(next)));
    // The sprite object the database makes for the file, by resolving one reference to it.
    TestDilemma holder;
    PendingReferences first;
    ContentReport setup;
    // A braced list of pairs that start with a string becomes a JSON object, here with the single
    // key "Portrait".
    const json portrait = {{"Portrait", "art/face.png"}};
    JsonFieldReader portraitReader(portrait, "x.json", "", setup, first);
    holder.Fields(portraitReader);
    database.ResolveAssets(first, setup);
    ASSERT_THAT(Lines(setup), IsEmpty());
    ASSERT_NE(holder.portrait, nullptr);

    TestDilemma source;
    source.title = "Wörds \"quoted\"";
    source.urgent = true;
    // The smallest int, spelt this way because 2147483648 does not fit an int and the minus sign
    // is applied only afterwards.
    source.cost = -2147483647 - 1;
    // Has no finite decimal form, so the written text needs enough digits to give back the very
    // same float.
    source.weight = 1.0f / 3.0f;
    source.category = TestValueType::Friends;
    source.offset = {-0.1f, 1e-7f};
    source.position = {1, 2, 3};
    source.tint = Color(0.123f, 0.5f, 2.0f, 0.75f);
    source.fade = AnimationCurve({{-1, 3, 0.25f, INF}, {0.5f, -2, -INF, 1e6f}});
    source.fade.SetPreWrapMode(WrapMode::PingPong);
    source.fade.SetPostWrapMode(WrapMode::Loop);
    // The first colour is not whole bytes and the second is, so one gradient takes both the
    // channel list and the hex form.
    source.sky = Gradient({{Color(0.2f, 0.4f, 0.6f, 0.8f), 0.1f}, {Color::FromBytes(1, 2, 3), 0.9f}},
                          {{0, 0}, {0.7f, 0.3f}, {1, 1}}, GradientMode::Fixed);
    source.days = {4, 0, -3};
    source.thresholds = {0.7f, -8, 1e30f};
    source.firstChoice = TestChoice{"Help", {{TestValueType::Education, 7}, {TestValueType::Family, -1}}};
    source.choices = {TestChoice{"", {}}, TestChoice{"Leave", {{TestValueType::Friends, 2}}}};
    source.portrait = holder.portrait;
    source.followUp = &nextDilemma;
    // The null in the middle and the repeated entry check that list positions survive: nothing may
    // be dropped or merged.
    source.quizzes = {&quizA, nullptr, &quizA};
    source.panel = TemplateRef("ui/question", nullptr);

    const json written = Written(source);
    TestDilemma copy;
    // Starts with one element so that a reader that appended to the list would end with four
    // entries instead of three.
    copy.quizzes = {nullptr};
    PendingReferences pending;
    ContentReport report;
    // Going through text matters: handing the JSON value over directly would not test the escaping
    // of the title or the digits of the floats.
    const json reparsed = json::parse(written.dump(2));
    JsonFieldReader reader(reparsed, "copy.json", "", report, pending);
    copy.Fields(reader);
    reader.Finish();
    // Only now do the asset fields of the copy get their pointers. Template entries are left in
    // the queue, and the test applies them by hand below.
    database.ResolveAssets(pending, report);
    EXPECT_THAT(Lines(report), IsEmpty());
    ASSERT_EQ(pending.templates.size(), 1u);
    EXPECT_EQ(pending.templates[0].field, &copy.panel);
    EXPECT_EQ(pending.templates[0].name, "ui/question");
    *pending.templates[0].field = TemplateRef(pending.templates[0].name, nullptr);  // as the pack resolves it

    EXPECT_EQ(copy.title, source.title);
    EXPECT_EQ(copy.urgent, source.urgent);
    EXPECT_EQ(copy.cost, source.cost);
    EXPECT_EQ(copy.weight, source.weight);  // exact, not merely close
    EXPECT_EQ(copy.category, source.category);
    EXPECT_EQ(copy.offset.x, source.offset.x);
    EXPECT_EQ(copy.offset.y, source.offset.y);
    EXPECT_EQ(copy.position, source.position);
    // Green is not compared here; the comparison of the written forms at the end covers it.
    EXPECT_EQ(copy.tint.r, source.tint.r);
    EXPECT_EQ(copy.tint.b, source.tint.b);
    EXPECT_EQ(copy.tint.a, source.tint.a);
    EXPECT_EQ(copy.fade.Keys(), source.fade.Keys());
    EXPECT_EQ(copy.fade.PreWrapMode(), WrapMode::PingPong);
    EXPECT_EQ(copy.fade.PostWrapMode(), WrapMode::Loop);
    EXPECT_EQ(copy.sky.Mode(), GradientMode::Fixed);
    ASSERT_EQ(copy.sky.ColorKeys().size(), 2u);
    EXPECT_EQ(copy.sky.ColorKeys()[0].color.g, source.sky.ColorKeys()[0].color.g);
    EXPECT_EQ(copy.sky.ColorKeys()[1].color, Color::FromBytes(1, 2, 3));
    EXPECT_EQ(copy.sky.ColorKeys()[1].time, 0.9f);
    ASSERT_EQ(copy.sky.AlphaKeys().size(), 3u);
    EXPECT_EQ(copy.sky.AlphaKeys()[1].alpha, 0.7f);
    EXPECT_EQ(copy.days, source.days);
    EXPECT_EQ(copy.thresholds, source.thresholds);
    EXPECT_EQ(copy.firstChoice.text, "Help");
    ASSERT_EQ(copy.firstChoice.effects.size(), 2u);
    EXPECT_EQ(copy.firstChoice.effects[1].valueType, TestValueType::Family);
    EXPECT_EQ(copy.firstChoice.effects[1].amount, -1);
    ASSERT_EQ(copy.choices.size(), 2u);
    EXPECT_EQ(copy.choices[0].text, "");
    EXPECT_EQ(copy.choices[1].effects.size(), 1u);
    // Pointer equality: resolving the same name again must give the database's existing object,
    // not a second one.
    EXPECT_EQ(copy.portrait, holder.portrait);
    EXPECT_EQ(copy.followUp, &nextDilemma);
    EXPECT_THAT(copy.quizzes, ElementsAre(&quizA, nullptr, &quizA));
    // Whatever a field-by-field look could miss: the copy writes out the same.
    EXPECT_EQ(Written(copy), written);
}

TEST(JsonFieldWriterTest, WritesObjectsAsPathsUnderTheRootOrAsExternals) {
    World world;
    SceneObject& panel = world.CreateObject("Panel");
    SceneObject& row = world.CreateObject("Row", &panel);
    SceneObject& button = world.CreateObject("Button", &row);
    SceneObject& other = world.CreateObject("Other");
    TestLinks links;
    links.button = &button;
    links.root = &panel;
    links.outside = &other;
    links.outsideAgain = &other;

    JsonFieldWriter underPanel(&panel);
    links.Fields(underPanel);
    // Paths start below the root, so the button is "Row/Button" without "Panel", and the root
    // itself is ".". An object outside the root becomes "$external:" plus its position in
    // ExternalObjects. Both outside links point at the same object and therefore share number 0.
    EXPECT_EQ(underPanel.Result(), json::parse(R"({"Button": "Row/Button", "Root": ".", "Outside": "$external:0",
                                                   "OutsideAgain": "$external:0", "None": null})"));
    EXPECT_THAT(underPanel.ExternalObjects(), ElementsAre(&other));

    JsonFieldWriter noRoot;
    links.Fields(noRoot);
    // Without a root no path can be formed, so every linked object is external, numbered in the
    // order first met: button 0, panel 1, other 2. The repeated link reuses 2, and the null link
    // takes no number.
    EXPECT_EQ(noRoot.Result(), json::parse(R"({"Button": "$external:0", "Root": "$external:1", "Outside": "$external:2",
                                               "OutsideAgain": "$external:2", "None": null})"));
    EXPECT_THAT(noRoot.ExternalObjects(), ElementsAre(&button, &panel, &other));
}

}  // namespace
}  // namespace engine
