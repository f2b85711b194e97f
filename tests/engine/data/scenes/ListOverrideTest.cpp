/*
 * Checks how list fields combine when a template's lists are overridden by an enclosing template
 * and again by a scene. Each table row supplies two JSON fragments, which the test splices into
 * the hall template and the Main scene before it loads the pack, loads the scene and steps the
 * runner. Describe then flattens the resulting roster into one line of text that is compared with
 * the row's expected line. Because that line covers six lists at once, an override that disturbs a
 * neighbouring list fails the row as well.
 */
#include <gtest/gtest.h>

#include "engine/data/ContentPack.h"
#include "engine/data/SceneManager.h"
#include "engine/testing/HeadlessRunner.h"
#include "tests/engine/data/scenes/SceneTestTypes.h"

namespace engine {
namespace {

using testsupport::PackFolder;
using testsupport::TestRoster;

// Every list names objects inside the roster.
const char* const ROSTER_TEMPLATE = R"({
    "name": "Roster",
    "components": [{"type": "TestRoster",
        "members": ["A", "B"],
        "others": ["A"],
        "seats": [{"label": "one", "holder": "A", "guests": ["B"]}, {"label": "two", "holder": "B", "guests": ["A", "B"]}],
        "icons": ["art/flag.png"],
        "spawns": ["ui/roster"],
        "calls": [{"target": "A", "method": "Ping"}]}],
    "children": [
        {"name": "A", "components": [{"type": "TestOther"}]},
        {"name": "B", "components": [{"type": "TestOther"}]},
        {"name": "C", "components": [{"type": "TestOther"}]}
    ]
})";

// The roster's lists as names: "members [A B] seats [one=A(B)] ...", "-" for an unset reference.
std::string Describe(const TestRoster& roster) {
    // Gives an unset reference visible text, so a lost reference shows up as a difference in the
    // line instead of a null dereference.
    auto name = [](const SceneObject* object) { return object ? object->Name() : std::string("-"); };
    // The separator goes before each item but the first, so an empty list prints as "members []".
    // The show callback has to return a std::string, because the separator is a plain character
    // pointer and the sum needs a string on one side.
    auto list = [](const char* field, const auto& items, auto show) {
        std::string text = std::string(field) + " [";
        for (size_t i = 0; i < items.size(); ++i) text += (i ? " " : "") + show(items[i]);
        return text + "]";
    };
    std::string text = list("members", roster.members, [&](const Ref<SceneObject>& member) { return name(member.Get()); });
    // A component has no name of its own here, so it is shown by its owner: "others [A]" means the
    // TestOther on object A.
    text += " " + list("others", roster.others, [&](const Ref<testsupport::TestOther>& other) {
        return name(other ? &other->Owner() : nullptr);
    });
    // A seat labelled "one" with holder A and guest B prints as "one=A(B)"; without a holder it
    // has "-" after the equals sign, and without guests the brackets are empty.
    text += " " + list("seats", roster.seats, [&](const testsupport::TestSeat& seat) {
        std::string guests;
        for (const Ref<SceneObject>& guest : seat.guests) guests += (guests.empty() ? "" : " ") + name(guest.Get());
        return seat.label + "=" + name(seat.holder.Get()) + "(" + guests + ")";
    });
    text += " " + list("icons", roster.icons, [](const Sprite* icon) { return icon ? icon->Name() : std::string("-"); });
    text += " " + list("spawns", roster.spawns, [](const TemplateRef& spawn) { return spawn ? spawn.Name() : std::string("-"); });
    text += " " + list("calls", roster.calls, [&](const PersistentCall& call) { return name(call.target.Get()) + "." + call.method; });
    return text;
}

// What Describe gives for ROSTER_TEMPLATE with no override. The other rows' expected lines differ
// from it just in the lists they override, so it has to change together with the template.
const char* const UNCHANGED =
    "members [A B] others [A] seats [one=A(B) two=B(A B)] icons [art/flag.png] spawns [ui/roster] calls [A.Ping]";

// A hall holds a roster, overridden by the hall template (paths from the hall's root) and again by
// the scene (paths from the scene's roots); either may give a list a length of its own.
struct ListOverride {
    // Also becomes part of the test's name, so it must be unique among the rows and hold only
    // letters and digits.
    const char* label;
    std::string hall;   // fields of the hall's override of its roster, after a comma
    std::string scene;  // fields of the scene's override of the hall's roster
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ListOverride. Failures then show the label instead of a dump of the row.
void PrintTo(const ListOverride& row, std::ostream* out) { *out << row.label; }

class ListOverrideTest : public ::testing::TestWithParam<ListOverride> {
protected:
    void SetUp() override { testsupport::RegisterSceneTestTypes(); }
    // The manager's raw pointer is dropped while the pack it points to is still alive; the fixture
    // destroys the pack afterwards.
    void TearDown() override { SceneManager::SetPack(nullptr); }

    PackFolder folder;
    std::unique_ptr<ContentPack> pack;
    HeadlessRunner runner;
};

// OverrideOfAnOverride shows both layers at work. The hall cuts seats to one record, solo with
// holder C, which keeps guest B from the template. The scene's {} leaves that record alone, giving
// "solo=C(B)", and its second record has nothing beneath it to inherit from, so its holder stays
// unset: "new=-(A)". It does not fall back to the template's old second seat.
TEST_P(ListOverrideTest, EveryReferenceOfTheListAsLastAuthoredIsSet) {
    const ListOverride& row = GetParam();
    folder.WriteManifest(R"("Main")");
    folder.Write("art/flag.png", "not decoded by these tests");
    folder.Write("art/star.png", "not decoded by these tests");
    folder.Write("templates/ui/roster.json", ROSTER_TEMPLATE);
    // Each fragment follows the type entry and so brings its own leading comma. An empty fragment
    // leaves an override that names the component and changes no field.
    folder.Write("templates/ui/hall.json", R"({"name": "Hall", "children": [
        {"template": "ui/roster", "overrides": {"components": [{"type": "TestRoster")" + row.hall + "}]}}]}");
    // Children in an override are keyed by name, unlike the array in a template, so this entry
    // reaches the hall's existing Roster instead of adding an object.
    folder.Write("scenes/Main.json", R"({"objects": [{"template": "ui/hall", "overrides": {"children": {"Roster":
        {"components": [{"type": "TestRoster")" + row.scene + "}]}}}}]}");

    ContentReport report;
    pack = folder.Load(report);
    ASSERT_TRUE(pack);
    // This does not stop the test, so a row with problems still goes on to show which lists came
    // out wrong.
    EXPECT_TRUE(report.Empty()) << report.Format();
    SceneManager::SetPack(pack.get());
    SceneManager::Instance().LoadScene("Main");
    runner.Step();
    // Neither use of a template gives a name, so both objects keep the names from their template
    // files.
    SceneObject* roster = runner.GetWorld().ActiveScene().Find("Hall/Roster");
    ASSERT_NE(roster, nullptr);
    ASSERT_NE(roster->GetComponent<TestRoster>(), nullptr);
    EXPECT_EQ(Describe(*roster->GetComponent<TestRoster>()), row.expected);
}

// A list takes the length of its last override, while a record at an index that existed before
// keeps the fields left out. In LongerListOfRecords the labels change to uno and dos but holders
// and guests stay, and the third record has only what it was given: "tres=C()". A list inside a
// kept record is replaced as a whole, so guests [B] becomes [C C A] in LongerListInAKeptRecord. An
// explicit null, as in LongerListOfTemplates, holds its place as "-".
INSTANTIATE_TEST_SUITE_P(
    Lists, ListOverrideTest,
    ::testing::Values(
        ListOverride{"TemplateAlone", "", "", UNCHANGED},
        ListOverride{"LongerListOfObjects", "", R"(, "members": ["Hall/Roster/C", "Hall/Roster/B", "Hall/Roster/A"])",
                     "members [C B A] others [A] seats [one=A(B) two=B(A B)] icons [art/flag.png] spawns [ui/roster] calls [A.Ping]"},
        ListOverride{"ShorterListOfObjects", "", R"(, "members": ["Hall/Roster/C"])",
                     "members [C] others [A] seats [one=A(B) two=B(A B)] icons [art/flag.png] spawns [ui/roster] calls [A.Ping]"},
        ListOverride{"EmptiedList", "", R"(, "members": [], "seats": [])",
                     "members [] others [A] seats [] icons [art/flag.png] spawns [ui/roster] calls [A.Ping]"},
        ListOverride{"LongerListOfComponents", "", R"(, "others": ["Hall/Roster/B", "Hall/Roster/C"])",
                     "members [A B] others [B C] seats [one=A(B) two=B(A B)] icons [art/flag.png] spawns [ui/roster] calls [A.Ping]"},
        // A record keeps the references its override leaves out, as it keeps its other fields.
        ListOverride{"LongerListOfRecords", "",
                     R"(, "seats": [{"label": "uno"}, {"label": "dos"}, {"label": "tres", "holder": "Hall/Roster/C"}])",
                     "members [A B] others [A] seats [uno=A(B) dos=B(A B) tres=C()] icons [art/flag.png] spawns [ui/roster] calls [A.Ping]"},
        ListOverride{"ShorterListOfRecords", "", R"(, "seats": [{"label": "uno", "guests": ["Hall/Roster/C"]}])",
                     "members [A B] others [A] seats [uno=A(C)] icons [art/flag.png] spawns [ui/roster] calls [A.Ping]"},
        ListOverride{"LongerListInAKeptRecord", "", R"(, "seats": [{"guests": ["Hall/Roster/C", "Hall/Roster/C", "Hall/Roster/A"]}, {}])",
                     "members [A B] others [A] seats [one=A(C C A) two=B(A B)] icons [art/flag.png] spawns [ui/roster] calls [A.Ping]"},
        ListOverride{"LongerListOfMedia", "", R"(, "icons": ["art/star.png", "art/flag.png"])",
                     "members [A B] others [A] seats [one=A(B) two=B(A B)] icons [art/star.png art/flag.png] spawns [ui/roster] calls [A.Ping]"},
        ListOverride{"LongerListOfTemplates", "", R"(, "spawns": ["ui/hall", "ui/roster", null])",
                     "members [A B] others [A] seats [one=A(B) two=B(A B)] icons [art/flag.png] spawns [ui/hall ui/roster -] calls [A.Ping]"},
        ListOverride{"LongerListOfCalls", "", R"(, "calls": [{"method": "Ping"}, {"target": "Hall/Roster/C", "method": "Ping"}])",
                     "members [A B] others [A] seats [one=A(B) two=B(A B)] icons [art/flag.png] spawns [ui/roster] calls [A.Ping C.Ping]"},
        ListOverride{"OverriddenInTheTemplateOnly", R"(, "members": ["Roster/C", "Roster/C", "Roster/C"], "calls": [{}, {"target": "Roster/B", "method": "Ping"}])", "",
                     "members [C C C] others [A] seats [one=A(B) two=B(A B)] icons [art/flag.png] spawns [ui/roster] calls [A.Ping B.Ping]"},
        ListOverride{"OverrideOfAnOverride",
                     R"(, "members": ["Roster/C", "Roster/C", "Roster/C"], "seats": [{"label": "solo", "holder": "Roster/C"}])",
                     R"(, "members": ["Hall/Roster/B"], "seats": [{}, {"label": "new", "guests": ["Hall/Roster/A"]}])",
                     "members [B] others [A] seats [solo=C(B) new=-(A)] icons [art/flag.png] spawns [ui/roster] calls [A.Ping]"}),
    [](const ::testing::TestParamInfo<ListOverride>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace engine
