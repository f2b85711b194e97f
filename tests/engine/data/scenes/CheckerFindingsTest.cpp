/*
 * Runs small content packs through the loader and compares the complete list of problems it
 * reports. Each test builds a table of rows; the fixture registers the types those rows name, then
 * Check writes a row's files into a new pack folder, loads it and matches the report line by line.
 * Rows with no findings matter as much as the others, since they show that correct content stays
 * silent. The behaviours and assets declared first exist to give the packs something to get wrong.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "engine/data/ContentPack.h"
#include "engine/data/PersistentCall.h"
#include "tests/engine/data/assets/TestPack.h"
#include "tests/engine/data/scenes/SceneTestTypes.h"

// The checker's findings: what a pack must not hold because the game would break on it at the
// first click. Each row is a small pack; its findings are compared whole.
namespace engine {
namespace {

using testsupport::Lines;
using testsupport::PackFolder;
using testsupport::TestOther;
using ::testing::ElementsAreArray;

// A receiver of calls, one method taking a scene name.
class TestChapters : public Behaviour {
public:
    // SetUp registers this with the SceneName meaning, so its string argument is checked against
    // the scenes listed in pack.json, as well as the method name itself.
    void StartChapter(const std::string& chapter) { started = chapter; }
    void Ping() {}
    std::string started;
};

// A button-like holder of calls.
class TestCalls : public Behaviour {
public:
    std::vector<PersistentCall> calls;
    // The base class visits its own fields first; without that call they would be missing from
    // what this type shows a visitor.
    void Fields(FieldVisitor& visitor) override {
        Behaviour::Fields(visitor);
        visitor.Field("calls", calls);
    }
};

// A behaviour that cannot work without another component.
class TestNeeds : public Behaviour {
public:
    Ref<TestOther> other;
    int count = 0;
    void Fields(FieldVisitor& visitor) override {
        Behaviour::Fields(visitor);
        // Required turns an absent, null or empty reference into a finding. The plain count field
        // beside it lets a row override something else on the same component and leave the
        // reference alone.
        visitor.Field("_other", other, Required);
        visitor.Field("count", count);
    }
};

// COUNT is a real enumerator here, so code sees three members while content may name just the
// first two.
ENGINE_ENUM(TestSuit, Hearts = 0, Spades = 1, COUNT = 2)

class TestCard : public Asset {
public:
    TestSuit suit = TestSuit::Hearts;
    // A list field, so that a repeated key can be tried with array values inside one entry of a
    // file holding several assets.
    std::vector<int> ranks;
    void Fields(FieldVisitor& visitor) override {
        visitor.Field("suit", suit);
        visitor.Field("ranks", ranks);
    }
};

// An asset that cannot work without another.
class TestDeck : public Asset {
public:
    TestCard* top = nullptr;
    // An asset has no component path, so when this key is absent the finding carries the file name
    // and an empty path.
    void Fields(FieldVisitor& visitor) override { visitor.Field("top", top, Required); }
};

// One pack and what loading it must report. The files are written over the default ones, so a row
// lists just what differs from a valid pack; an empty findings list means that the report must be
// empty.
struct Row {
    const char* label;
    std::vector<std::pair<std::string, std::string>> files;  // pack path, text
    std::vector<std::string> findings;                       // "file @path: message"
};

// Registers the types before each test and offers Check, which takes one row from files on disk to
// compared findings. Check is static because it keeps nothing between rows.
class CheckerFindingsTest : public ::testing::Test {
protected:
    // Has to run before any pack is loaded: the "type" strings in the rows, and the suggestions
    // for misspelt ones, depend on these names being in the registry.
    void SetUp() override {
        testsupport::RegisterSceneTestTypes();
        TypeRegistry& types = TypeRegistry::Instance();
        types.RegisterComponent<TestChapters>("TestChapters");
        types.RegisterComponent<TestCalls>("TestCalls");
        types.RegisterComponent<TestNeeds>("TestNeeds");
        types.RegisterAsset<TestCard>("TestCard");
        types.RegisterAsset<TestDeck>("TestDeck");
        // The extra argument marks the string as a scene name. That is what makes "Chapter2" a
        // finding below; Ping is registered without it and takes no argument.
        types.RegisterMethod<TestChapters>("StartChapter", &TestChapters::StartChapter,
                                           MethodTable::ArgumentMeaning::SceneName);
        types.RegisterMethod<TestChapters>("Ping", &TestChapters::Ping);
    }

    // Loads a pack of scenes Main and Chapter1 (both empty unless the row writes them) and the row's files.
    static void Check(const Row& row) {
        // All rows fail at the same two assertions, so the label is what tells which row a failure
        // belongs to.
        SCOPED_TRACE(row.label);
        // A new folder for each row keeps one row's files from adding findings to the next.
        PackFolder folder;
        folder.WriteManifest(R"("Main", "Chapter1")");
        folder.Write("scenes/Main.json", R"({"objects": []})");
        folder.Write("scenes/Chapter1.json", R"({"objects": []})");
        // Comes after the default scenes so that a row's own scenes/Main.json takes the place of
        // the empty one.
        for (const auto& [path, text] : row.files) folder.Write(path, text);
        ContentReport report;
        // Findings do not stop the pack from being returned, so even rows full of mistakes must
        // load. A failure here leaves Check but not the caller's loop, and the remaining rows
        // still run.
        ASSERT_TRUE(folder.Load(report));
        // Compares number, order and full text, so a mistake reported twice fails as surely as one
        // that is missed.
        EXPECT_THAT(Lines(report), ElementsAreArray(row.findings));
    }
};

// A scene of a "Manager" with TestChapters and a "Button" holding one call.
Row CallRow(const char* label, const std::string& call, std::vector<std::string> findings) {
    // The call text is pasted in as the single entry of "calls". Button is the second root object
    // and TestCalls its first component, which fixes the path of every finding to
    // /objects/1/components/0/calls/0; moving either object changes that path.
    return Row{label,
               {{"scenes/Main.json", R"({"objects": [{"name": "Manager", "components": [{"type": "TestChapters"}]},
                                        {"name": "Button", "components": [{"type": "TestCalls", "calls": [)" +
                                         call + "]}]}]}"}},
               std::move(findings)};
}

// The rows break one part of a call at a time: method, component, target, then argument. A target
// that names nothing yields one finding, with no second one about the method that could not be
// looked up. With "dynamic": true the string may be left out, because the value comes from the
// event and there is no scene name to check.
TEST_F(CheckerFindingsTest, ACallNeedsAMethodOfItsTargetAndASceneOfThePack) {
    // Shared start of the paths; each row adds the key at fault, such as /method or /string.
    const std::string at = "scenes/Main.json @/objects/1/components/0/calls/0";
    const Row rows[] = {
        CallRow("unknown method", R"({"target": "Manager", "method": "StartChaptr", "string": "Chapter1"})",
                {at + R"(/method: no method "StartChaptr" on "Manager" (did you mean StartChapter?))"}),
        CallRow("wrong-case method", R"({"target": "Manager", "method": "startchapter", "string": "Chapter1"})",
                {at + R"(/method: no method "startchapter" on "Manager" (did you mean StartChapter?))"}),
        CallRow("method not on the named component", R"({"target": "Manager", "component": "TestCalls", "method": "Ping"})",
                {at + R"(/component: "Manager" has no TestCalls component)"}),
        CallRow("unknown component type", R"({"target": "Manager", "component": "TestChapter", "method": "Ping"})",
                {at + R"(/component: unknown component type "TestChapter" (did you mean TestChapters?))"}),
        CallRow("no method named", R"({"target": "Manager"})",
                {at + R"(/method: the call names no method of "Manager" (set "method"))"}),
        CallRow("no target", R"({"method": "Ping"})",
                {at + R"(/target: the call to "Ping" has no target object (set "target" to an object path))"}),
        CallRow("a target path that names nothing is reported once", R"({"target": "Manger", "method": "Ping"})",
                {at + R"(/target: no object "Manger" in this scene (did you mean Manager?))"}),
        CallRow("scene argument missing", R"({"target": "Manager", "method": "StartChapter", "string": "Chapter2"})",
                {at + R"(/string: "StartChapter" takes a scene name, and pack.json lists no scene "Chapter2" (did you mean Chapter1?))"}),
        CallRow("scene argument present", R"({"target": "Manager", "method": "StartChapter", "string": "Chapter1"})", {}),
        CallRow("a dynamic argument is the event's", R"({"target": "Manager", "method": "StartChapter", "dynamic": true})", {}),
        CallRow("a method without an argument", R"({"target": "Manager", "component": "TestChapters", "method": "Ping"})", {}),
    };
    for (const Row& row : rows) Check(row);
}

// Ping takes no argument, so there is no string that could hold a scene name. The mistake surfaces
// as an exception at registration, before any pack is involved.
TEST_F(CheckerFindingsTest, OnlyAStringMethodCanTakeASceneName) {
    EXPECT_THROW(TypeRegistry::Instance().RegisterMethod<TestChapters>("Ping", &TestChapters::Ping,
                                                                         MethodTable::ArgumentMeaning::SceneName),
                 std::logic_error);
}

// A parsed JSON object holds one value per key, so a repeat has to be noticed while the text is
// being read. Keys are counted per object: "name" in two neighbouring objects passes. The row with
// nested lists checks that the path is still right after inner arrays and objects have closed,
// giving /objects/1 and not a deeper index. Its repeated key is listed first although the other
// mistake stands earlier in the file.
TEST_F(CheckerFindingsTest, AKeyWrittenTwiceInOneObject) {
    const Row rows[] = {
        {"top level of an asset",
         {{"assets/card.json", R"({"type": "TestCard", "suit": "Hearts", "suit": "Spades"})"}},
         {R"(assets/card.json @/suit: key "suit" appears twice (the second one would win))"}},
        {"nested in an asset",
         {{"assets/cards.json", R"({"assets": [{"name": "a", "type": "TestCard"},
                                               {"name": "b", "type": "TestCard", "ranks": [1], "ranks": [2]}]})"}},
         {R"(assets/cards.json @/assets/1/ranks: key "ranks" appears twice (the second one would win))"}},
        {"top level of a scene",
         {{"scenes/Main.json", R"({"objects": [{"name": "A"}], "objects": []})"}},
         {R"(scenes/Main.json @/objects: key "objects" appears twice (the second one would win))"}},
        {"nested in a scene, after a list",
         {{"scenes/Main.json", R"({"objects": [{"name": "A", "children": [{"name": "B"}, [1, {"x": 1}]]},
                                               {"name": "C", "components": [{"type": "TestOther", "value": 1, "value": 2}]}]})"}},
         {R"(scenes/Main.json @/objects/1/components/0/value: key "value" appears twice (the second one would win))",
          R"(scenes/Main.json @/objects/0/children/1: expected an object, found [1,{"x":1}])"}},
        {"the same key in two objects",
         {{"scenes/Main.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})"}},
         {}},
    };
    for (const Row& row : rows) Check(row);
}

// The finding sits on the later sibling, for example /objects/2 when roots 0 and 2 are both "A".
// An instance counts under the name its template gives it, so two unnamed instances of "row" clash
// as "Row", and naming one "Row2" settles it. Names need to differ among siblings alone: the last
// row has "B" as a root, as a child of "A" and as a child of "B".
TEST_F(CheckerFindingsTest, TwoSiblingsWithOneName) {
    const Row rows[] = {
        {"roots", {{"scenes/Main.json", R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "A"}]})"}},
         {R"(scenes/Main.json @/objects/2: another root object is named "A" (a path finds only the first: give each its own name))"}},
        {"children", {{"scenes/Main.json", R"({"objects": [{"name": "Panel", "children": [{"name": "B"}, {"name": "B"}]}]})"}},
         {R"(scenes/Main.json @/objects/0/children/1: another child of "Panel" is named "B" (a path finds only the first: give each its own name))"}},
        {"children of a template", {{"templates/panel.json", R"({"name": "Panel", "children": [{"name": "B"}, {"name": "B"}]})"}},
         {R"(templates/panel.json @/children/1: another child of "Panel" is named "B" (a path finds only the first: give each its own name))"}},
        {"two instances keeping the template's name",
         {{"templates/row.json", R"({"name": "Row"})"},
          {"scenes/Main.json", R"({"objects": [{"name": "List", "children": [{"template": "row"}, {"template": "row"}]}]})"}},
         {R"(scenes/Main.json @/objects/0/children/1: another child of "List" is named "Row" (a path finds only the first: give each its own name))"}},
        {"different names pass",
         {{"templates/row.json", R"({"name": "Row"})"},
          {"scenes/Main.json", R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"template": "row"}, {"template": "row", "name": "Row2"}]},
                                               {"name": "B", "children": [{"name": "B"}]}]})"}},
         {}},
    };
    for (const Row& row : rows) Check(row);
}

// Content may not use COUNT, and the lists of expected values leave it out. "COUNTS" is one letter
// away from it, yet gets no suggestion, since that would lead to another refused value.
TEST_F(CheckerFindingsTest, TheCountOfAnEnumIsNoValue) {
    const Row rows[] = {
        {"COUNT refused", {{"assets/card.json", R"({"type": "TestCard", "suit": "COUNT"})"}},
         {R"(assets/card.json @/suit: "COUNT" is the number of TestSuit values, not one of them (expected Hearts, Spades))"}},
        {"COUNT not suggested", {{"assets/card.json", R"({"type": "TestCard", "suit": "COUNTS"})"}},
         {R"(assets/card.json @/suit: unknown TestSuit "COUNTS" (expected Hearts, Spades))"}},
        {"a value passes", {{"assets/card.json", R"({"type": "TestCard", "suit": "Spades"})"}}, {}},
    };
    for (const Row& row : rows) Check(row);
    // Code still iterates over every member.
    EXPECT_EQ(EnumValues<TestSuit>().size(), 3u);
    // Parsing in code accepts COUNT, so the refusal belongs to the reading of content and not to
    // EnumParse.
    EXPECT_EQ(EnumParse<TestSuit>("COUNT"), TestSuit::COUNT);
}

// A missing key is reported at the component that lacks it, while an empty or null one is reported
// at the key itself. An override is judged together with its template: changing just count passes
// because the template already sets the reference, but setting the reference to "" is a finding at
// the override's path. A name that matches no object gives the lookup finding alone, without the
// required one on top.
TEST_F(CheckerFindingsTest, ARequiredReference) {
    // Used by each row where a TestNeeds ends up without its reference; the rows differ in the
    // path put before it.
    const std::string missing = R"(missing required reference "_other" (a TestNeeds cannot work without it))";
    const Row rows[] = {
        {"missing", {{"scenes/Main.json", R"({"objects": [{"name": "A", "components": [{"type": "TestNeeds"}]}]})"}},
         {"scenes/Main.json @/objects/0/components/0: " + missing}},
        {"empty", {{"scenes/Main.json", R"({"objects": [{"name": "A", "components": [{"type": "TestNeeds", "_other": ""}]}]})"}},
         {"scenes/Main.json @/objects/0/components/0/_other: " + missing}},
        {"null", {{"scenes/Main.json", R"({"objects": [{"name": "A", "components": [{"type": "TestNeeds", "_other": null}]}]})"}},
         {"scenes/Main.json @/objects/0/components/0/_other: " + missing}},
        {"present", {{"scenes/Main.json", R"({"objects": [{"name": "A", "components": [{"type": "TestOther"}, {"type": "TestNeeds", "_other": "A"}]}]})"}},
         {}},
        {"naming nothing is reported once",
         {{"scenes/Main.json", R"({"objects": [{"name": "A", "components": [{"type": "TestNeeds", "_other": "B"}]}]})"}},
         {R"(scenes/Main.json @/objects/0/components/0/_other: no object "B" in this scene (did you mean A?))"}},
        {"an override that leaves it alone",
         {{"templates/needs.json", R"({"name": "N", "components": [{"type": "TestOther"}, {"type": "TestNeeds", "_other": "."}]})"},
          {"scenes/Main.json", R"({"objects": [{"template": "needs", "overrides": {"components": [{"type": "TestNeeds", "count": 2}]}}]})"}},
         {}},
        {"an override that empties it",
         {{"templates/needs.json", R"({"name": "N", "components": [{"type": "TestOther"}, {"type": "TestNeeds", "_other": "."}]})"},
          {"scenes/Main.json", R"({"objects": [{"template": "needs", "overrides": {"components": [{"type": "TestNeeds", "_other": ""}]}}]})"}},
         {"scenes/Main.json @/objects/0/overrides/components/0/_other: " + missing}},
        {"an asset's", {{"assets/deck.json", R"({"type": "TestDeck"})"}},
         {R"(assets/deck.json @: missing required reference "top" (a TestDeck cannot work without it))"}},
        {"an asset's present",
         {{"assets/deck.json", R"({"type": "TestDeck", "top": "card"})"}, {"assets/card.json", R"({"type": "TestCard"})"}},
         {}},
    };
    for (const Row& row : rows) Check(row);
}

}  // namespace
}  // namespace engine
