/*
 * Checks how JSON scenes and templates become live objects, and how mistakes in them are reported.
 * Most tests write files into a temporary pack folder, load the pack into a ContentReport, hand it
 * to SceneManager and step one frame, after which the built scene can be inspected. The mistake
 * tests stop after loading, since the report is already filled by then. The last test drives
 * SceneBuilder directly without a pack, to look at a registered transform subclass. Types must be
 * registered before content that names them is loaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneBuilder.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/SceneManager.h"
#include "engine/testing/HeadlessRunner.h"
#include "tests/engine/data/scenes/SceneTestTypes.h"

namespace engine {
namespace {

using testsupport::PackFolder;
using testsupport::TestOther;
using testsupport::TestProbe;

// The question panel: its probe points at its own button and at its panel's TestOther.
const char* const QUESTION_TEMPLATE = R"({
    "name": "Question",
    "components": [{"type": "TestProbe", "count": 1, "target": "Panel/Button", "other": "Panel"}],
    "children": [
        {"name": "Panel", "components": [{"type": "TestOther", "value": 2}], "children": [{"name": "Button"}]}
    ]
})";

// A dialog holding a question whose probe an override points at the dialog's own title.
const char* const DIALOG_TEMPLATE = R"({
    "name": "Dialog",
    "children": [
        {"name": "Title"},
        {"template": "ui/question", "name": "Ask", "overrides": {"components": [{"type": "TestProbe", "target": "Title"}]}}
    ]
})";

// Writes the files every test shares; a test adds its own templates and its Main scene before the
// pack is loaded, because loading is what reads the folder.
class SceneBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::RegisterSceneTestTypes();
        folder.WriteManifest(R"("Main")");
        folder.Write("templates/ui/question.json", QUESTION_TEMPLATE);
        folder.Write("templates/ui/dialog.json", DIALOG_TEMPLATE);
        folder.Write("art/flag.png", "not decoded by these tests");
    }
    // SceneManager was given a bare pointer to the pack and outlives the fixture, so it has to let
    // go before the pack is destroyed.
    void TearDown() override { SceneManager::SetPack(nullptr); }

    // Loads the pack (which must be free of problems) and plays its Main scene.
    Scene& Play(const std::string& mainScene) {
        folder.Write("scenes/Main.json", mainScene);
        ContentReport report;
        pack = folder.Load(report);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns a reference.
        EXPECT_TRUE(pack && report.Empty()) << report.Format();
        SceneManager::SetPack(pack.get());
        // LoadScene only requests the change; the scene is swapped in at the end of the frame, so
        // the step below is needed before ActiveScene returns Main.
        SceneManager::Instance().LoadScene("Main");
        runner.Step();
        return runner.GetWorld().ActiveScene();
    }
    // Throws on a wrong path, so the test fails with the path in the message instead of
    // dereferencing null.
    static SceneObject& At(Scene& scene, const std::string& path) {
        SceneObject* found = scene.Find(path);
        if (!found) throw std::runtime_error("no object " + path);
        return *found;
    }

    // Members are destroyed in reverse order: the runner with its world goes first, then the pack
    // whose templates and assets the scene's components point to, and the folder last.
    PackFolder folder;
    std::unique_ptr<ContentPack> pack;
    HeadlessRunner runner;
};

// Covers one scene from its root order down to single fields, with references that point both
// forward and back in the file.
TEST_F(SceneBuildTest, BuildsHierarchyTransformsFieldsAndReferencesBeforeAnyAwake) {
    Scene& scene = Play(R"({"objects": [
        // The probe refers forward, to objects built after it.
        {"name": "Canvas", "transform": {"position": [1, 2], "rotation": 30, "scale": [2, 3]},
         "components": [{"type": "TestProbe", "count": 5, "target": "Sky/Sun", "other": "Canvas/Map", "spawn": "ui/question",
                         "icon": "art/flag.png"}],
         "children": [
            {"name": "Map", "tag": "Board", "transform": {"position": [0, -4, 1]},
             "components": [{"type": "TestOther", "value": 7}],
             "children": [{"name": "Icon", "active": false, "components": [{"type": "TestProbe"}]}]},
            {"name": "Legend"}
         ]},
        {"name": "Sky", "active": false, "children": [{"name": "Sun", "components": [{"type": "TestProbe", "target": "Canvas"}]}]}
    ]})");

    ASSERT_EQ(SceneManager::Instance().ActiveSceneName(), "Main");
    std::vector<std::string> roots;
    for (SceneObject* root : scene.Roots()) roots.push_back(root->Name());
    EXPECT_THAT(roots, ::testing::ElementsAre("Canvas", "Sky"));

    SceneObject& canvas = At(scene, "Canvas");
    SceneObject& map = At(scene, "Canvas/Map");
    // Positions and scales may be given with two numbers: a missing z becomes 0 for the position
    // and 1 for the scale, so a flat scene keeps its depth scale.
    EXPECT_EQ(canvas.GetTransform().LocalPosition(), Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(canvas.GetTransform().LocalRotation(), 30);
    EXPECT_EQ(canvas.GetTransform().LocalScale(), Vector3(2, 3, 1));
    EXPECT_EQ(map.GetTransform().LocalPosition(), Vector3(0, -4, 1));
    EXPECT_EQ(map.Tag(), "Board");
    // An object without a "tag" key gets the tag "Untagged".
    EXPECT_EQ(canvas.Tag(), "Untagged");
    EXPECT_EQ(canvas.Child(1).Name(), "Legend");
    EXPECT_FALSE(At(scene, "Canvas/Map/Icon").ActiveSelf());
    EXPECT_FALSE(At(scene, "Sky").ActiveSelf());
    // ActiveSelf is the object's own flag. Sun keeps it set under the inactive Sky, yet its probe
    // does not awake, as checked at the end.
    EXPECT_TRUE(At(scene, "Sky/Sun").ActiveSelf());

    auto* probe = canvas.GetComponent<TestProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 5);
    // The path named an object that comes later in the file, so references cannot be resolved
    // while objects are still being read.
    EXPECT_EQ(probe->target.Get(), &At(scene, "Sky/Sun"));
    // The JSON gives an object path, but the field refers to a component, so it resolves to the
    // TestOther found on that object.
    EXPECT_EQ(probe->other.Get(), map.GetComponent<TestOther>());
    EXPECT_EQ(probe->spawn.Name(), "ui/question");
    // The reference leads to the pack's own template, not to a copy; the icon below is likewise
    // the same asset the pack returns.
    EXPECT_EQ(probe->spawn.Get(), pack->FindTemplate("ui/question"));
    ASSERT_NE(probe->icon, nullptr);
    EXPECT_EQ(probe->icon, pack->Assets().Find("art/flag.png"));
    // Awake came after every object, field and reference of the scene was in place.
    EXPECT_TRUE(probe->awoken);
    EXPECT_EQ(probe->countAtAwake, 5);
    EXPECT_EQ(probe->targetAtAwake, &At(scene, "Sky/Sun"));
    EXPECT_EQ(probe->otherValueAtAwake, 7);

    // Inactive objects get their references too, and no Awake.
    auto* sunProbe = At(scene, "Sky/Sun").GetComponent<TestProbe>();
    EXPECT_EQ(sunProbe->target.Get(), &canvas);
    EXPECT_FALSE(sunProbe->awoken);
    EXPECT_FALSE(At(scene, "Canvas/Map/Icon").GetComponent<TestProbe>()->awoken);
}

// Four entries show the layers of an instance: the template's own values, overrides from the
// scene, and overrides passing through a template nested in another.
TEST_F(SceneBuildTest, TemplateInstancesApplyOverridesAndKeepTheirReferencesInside) {
    Scene& scene = Play(R"({"objects": [
        {"name": "Village", "children": [{"name": "Well"}]},
        {"template": "ui/question", "name": "Q1", "transform": {"position": [5, 0]},
         "overrides": {
            // Paths in a scene file's overrides start at the scene's roots.
            "components": [{"type": "TestProbe", "count": 9, "target": "Village/Well"}],
            "children": {"Panel": {"components": [{"type": "TestOther", "value": 42}],
                                   "children": {"Button": {"active": false}}}}}},
        {"template": "ui/question"},
        {"template": "ui/dialog",
         "overrides": {"children": {"Ask": {"children": {"Panel": {"components": [{"type": "TestOther", "value": 5}]}}}}}}
    ]})");

    SceneObject& q1 = At(scene, "Q1");
    auto* q1Probe = q1.GetComponent<TestProbe>();
    EXPECT_EQ(q1.GetTransform().LocalPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(q1Probe->count, 9);
    EXPECT_EQ(q1Probe->target.Get(), &At(scene, "Village/Well"));
    // The override leaves "other" alone, so the template's path "Panel" still applies and is
    // resolved inside Q1, not from the scene's roots like the overridden target.
    EXPECT_EQ(q1Probe->other.Get(), At(scene, "Q1/Panel").GetComponent<TestOther>());
    // The value seen in Awake is already the overridden 42 and not the template's 2, so overrides
    // are in place before anything wakes.
    EXPECT_EQ(q1Probe->otherValueAtAwake, 42);
    EXPECT_FALSE(At(scene, "Q1/Panel/Button").ActiveSelf());

    // The instance left as authored keeps the template's values, pointing into itself.
    auto* plainProbe = At(scene, "Question").GetComponent<TestProbe>();
    // This entry gives no name, so the instance is found under the template root's name,
    // "Question".
    EXPECT_EQ(plainProbe->count, 1);
    EXPECT_EQ(plainProbe->target.Get(), &At(scene, "Question/Panel/Button"));
    EXPECT_EQ(plainProbe->other->value, 2);
    EXPECT_TRUE(At(scene, "Question/Panel/Button").ActiveSelf());

    // A template's override of a nested instance starts its paths at the enclosing template's root;
    // the scene's override reaches through both.
    auto* askProbe = At(scene, "Dialog/Ask").GetComponent<TestProbe>();
    // "Title" was written in the dialog template, so it is looked up from Dialog and not from Ask,
    // where the override applies.
    EXPECT_EQ(askProbe->target.Get(), &At(scene, "Dialog/Title"));
    EXPECT_EQ(askProbe->other.Get(), At(scene, "Dialog/Ask/Panel").GetComponent<TestOther>());
    // The question template says 2 and the scene's override says 5: the outermost layer wins.
    EXPECT_EQ(askProbe->other->value, 5);
}

// A transform type holding a reference, for instances that give their root another transform.
class TestAnchoredTransform : public Transform {
public:
    Ref<SceneObject> anchor;
    void Fields(FieldVisitor& visitor) override { visitor.Field("anchor", anchor); }
};

// A path read into the template's transform must not be resolved into a transform that the
// instance has since replaced. Plain replaces the type, Kept changes nothing, and Moved changes
// only the field.
TEST_F(SceneBuildTest, AnInstanceReplacingItsTransformDropsTheReferencesReadIntoTheOldOne) {
    // Registered before Play, because the pack is checked on loading and an unknown transform type
    // would be reported as a problem.
    TypeRegistry::Instance().RegisterTransform<TestAnchoredTransform>("TestAnchoredTransform");
    folder.Write("templates/ui/anchored.json", R"({"name": "Anchored",
        "transform": {"type": "TestAnchoredTransform", "anchor": "Child"}, "children": [{"name": "Child"}]})");
    Scene& scene = Play(R"({"objects": [
        {"template": "ui/anchored", "name": "Plain", "transform": {"type": "Transform", "position": [1, 0]}},
        {"template": "ui/anchored", "name": "Kept"},
        {"template": "ui/anchored", "name": "Moved", "transform": {"anchor": "Kept"}}
    ]})");

    // Compares the exact type; a dynamic_cast to Transform would also succeed for the subclass
    // that should be gone.
    EXPECT_EQ(typeid(At(scene, "Plain").GetTransform()), typeid(Transform));
    EXPECT_EQ(At(scene, "Plain").GetTransform().LocalPosition(), Vector3(1, 0, 0));
    auto anchor = [&](const char* path) { return dynamic_cast<TestAnchoredTransform&>(At(scene, path).GetTransform()).anchor.Get(); };
    // The template's path "Child" is resolved within the instance, so Kept points at its own
    // child.
    EXPECT_EQ(anchor("Kept"), &At(scene, "Kept/Child"));
    // Moved names no "type" and so keeps the template's transform class; its new path comes from
    // the scene file and starts at the scene's roots.
    EXPECT_EQ(anchor("Moved"), &At(scene, "Kept"));
}

struct SceneMistake {
    // Also becomes the test name's suffix, so it must be unique and made of letters and digits.
    const char* label;
    std::string objects;  // the "objects" list of scenes/Main.json
    // Where the problem must be reported, as keys and zero-based indices from the top of the file.
    const char* path;
    const char* message;  // exact, or a fragment when the field reader words it
    bool exact = true;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it, failures would print the parameter as raw bytes.
void PrintTo(const SceneMistake& mistake, std::ostream* out) { *out << mistake.label; }

class SceneMistakeTest : public SceneBuildTest, public ::testing::WithParamInterface<SceneMistake> {};

// Loads the pack without playing it: the mistake has to be found by the check at load, and a pack
// must still come back.
TEST_P(SceneMistakeTest, ReportsOneProblemWithFileAndPath) {
    const SceneMistake& mistake = GetParam();
    folder.Write("scenes/Main.json", std::string(R"({"objects": )") + mistake.objects + "}");
    ContentReport report;
    pack = folder.Load(report);
    ASSERT_TRUE(pack);
    // Exactly one problem, so a single mistake causes no follow-up reports. The assertion is fatal
    // because the next line reads the first entry.
    ASSERT_EQ(report.Count(), 1u) << report.Format();
    const ContentProblem& problem = report.Problems()[0];
    EXPECT_EQ(problem.file, "scenes/Main.json");
    EXPECT_EQ(problem.path, mistake.path);
    if (mistake.exact) {
        EXPECT_EQ(problem.message, mistake.message);
    } else {
        EXPECT_THAT(problem.message, ::testing::HasSubstr(mistake.message));
    }
}

// Left open inside the component list of Probe. A case appends one component and then "]}]}]" to
// close the list, Probe, the children, Canvas and the array. Probe is the second child, hence
// "children/1" in the expected paths.
const char* const CANVAS = R"([{"name": "Canvas", "children": [{"name": "Map"}, {"name": "Probe", "components": [)";

// Each row holds a single mistake. An unknown key or a bad value is reported at that key, while a
// missing field is reported at the object that lacks it: "/objects/0/chidren" against "/objects/0"
// for the absent name.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, SceneMistakeTest,
    ::testing::Values(
        SceneMistake{"UnknownComponentType", R"([{"name": "A", "components": [{"type": "TestProbes"}]}])",
                     "/objects/0/components/0/type", R"(unknown component type "TestProbes" (did you mean TestProbe?))"},
        SceneMistake{"ComponentWithoutType", R"([{"name": "A", "components": [{"count": 1}]}])",
                     "/objects/0/components/0", R"(missing field "type")"},
        SceneMistake{"UnknownObjectKey", R"([{"name": "A", "chidren": []}])", "/objects/0/chidren",
                     R"(unknown key "chidren" (did you mean children?))"},
        SceneMistake{"ObjectWithoutName", R"([{"active": true}])", "/objects/0", R"(missing field "name")"},
        SceneMistake{"ActiveNotABoolean", R"([{"name": "A", "active": "yes"}])", "/objects/0/active",
                     R"(expected true or false, found "yes")"},
        SceneMistake{"DanglingObjectPath",
                     (std::string(CANVAS) + R"({"type": "TestProbe", "target": "Canvas/Mapp"}]}]}])"),
                     "/objects/0/children/1/components/0/target",
                     R"(no object "Canvas/Mapp" in this scene (did you mean Canvas/Map?))"},
        SceneMistake{"ObjectWithoutTheWantedComponent",
                     (std::string(CANVAS) + R"({"type": "TestProbe", "other": "Canvas/Map"}]}]}])"),
                     "/objects/0/children/1/components/0/other", R"("Canvas/Map" has no TestOther component)"},
        SceneMistake{"UnknownTemplateField", R"([{"name": "A", "components": [{"type": "TestProbe", "spawn": "ui/questoin"}]}])",
                     "/objects/0/components/0/spawn", R"(no template named "ui/questoin" (did you mean ui/question?))"},
        SceneMistake{"MissingMediaFile", R"([{"name": "A", "components": [{"type": "TestProbe", "icon": "art/flags.png"}]}])",
                     "/objects/0/components/0/icon", R"(missing file "art/flags.png" (did you mean art/flag.png?))"},
        SceneMistake{"UnknownTemplateInstance", R"([{"template": "ui/questoin"}])", "/objects/0/template",
                     R"(no template named "ui/questoin" (did you mean ui/question?))"},
        SceneMistake{"UnknownInstanceKey", R"([{"template": "ui/question", "override": {}}])", "/objects/0/override",
                     R"(unknown key "override" in a template instance (did you mean overrides?))"},
        SceneMistake{"OverrideOfAMissingChild", R"([{"template": "ui/question", "overrides": {"children": {"Pannel": {}}}}])",
                     "/objects/0/overrides/children/Pannel", R"("Question" has no child "Pannel" to override (did you mean Panel?))"},
        SceneMistake{"OverrideOfAMissingComponent",
                     R"([{"template": "ui/question", "name": "Q", "overrides": {"components": [{"type": "TestOther"}]}}])",
                     "/objects/0/overrides/components/0/type", R"("Q" has no TestOther component to override)"},
        SceneMistake{"UnknownField", R"([{"name": "A", "components": [{"type": "TestProbe", "cuont": 1}]}])",
                     "/objects/0/components/0/cuont", "(did you mean count?)", false},
        SceneMistake{"FieldOfTheWrongKind", R"([{"name": "A", "components": [{"type": "TestProbe", "count": "five"}]}])",
                     "/objects/0/components/0/count", "\"five\"", false},
        SceneMistake{"UnknownTransformKey", R"([{"name": "A", "transform": {"positon": [1, 2]}}])",
                     "/objects/0/transform/positon", "(did you mean position?)", false}),
    [](const ::testing::TestParamInfo<SceneMistake>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A transform subclass as a scene file names it: "transform": {"type": ..., its own fields}.
class TestPanelTransform : public Transform {
public:
    float margin = 0;
    // Visits only the added field. Position is still read from the same JSON object, as the test
    // below shows with x at 3 beside a margin of 12.
    void Fields(FieldVisitor& visitor) override { visitor.Field("margin", margin); }
    // The other transform may be of a different type; then only the base part is copied and margin
    // keeps its value.
    void CopyLocalFrom(const Transform& other) override {
        Transform::CopyLocalFrom(other);
        if (auto* panel = dynamic_cast<const TestPanelTransform*>(&other)) margin = panel->margin;
    }
};

TEST(SceneTransformTypeTest, AnObjectGetsTheNamedTransformWithItsFieldsAndCopiesKeepIt) {
    TypeRegistry::Instance().RegisterTransform<TestPanelTransform>("TestPanelTransform");
    HeadlessRunner runner;
    ContentReport report;
    const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
        {"name": "Panel", "transform": {"type": "TestPanelTransform", "position": [3, 4], "margin": 12}},
        {"name": "Typo", "transform": {"type": "TestPanelTransfrom", "margn": 1}}
    ]})");
    // Built by hand with a null second argument, since this content uses no templates or media;
    // the calls below must run in this order.
    SceneBuilder builder(runner.GetWorld().ActiveScene(), nullptr, report);
    builder.AddScene(scene, "scenes/Main.json");
    builder.Build();
    builder.ResolveReferences();
    builder.Activate();
    SceneObject* panel = runner.GetWorld().ActiveScene().Find("Panel");
    ASSERT_NE(panel, nullptr);
    auto* transform = dynamic_cast<TestPanelTransform*>(&panel->GetTransform());
    ASSERT_NE(transform, nullptr);
    EXPECT_FLOAT_EQ(transform->margin, 12);
    EXPECT_FLOAT_EQ(transform->LocalPosition().x, 3);

    // An unknown type does not end the check of that transform: the misspelled "margn" is reported
    // as well, after the type.
    ASSERT_EQ(report.Count(), 2u) << report.Format();
    EXPECT_EQ(report.Problems()[0].path, "/objects/1/transform/type");
    EXPECT_EQ(report.Problems()[0].message,
              "unknown transform type \"TestPanelTransfrom\" (did you mean TestPanelTransform?)");
    EXPECT_EQ(report.Problems()[1].path, "/objects/1/transform/margn");

    // The copy must have the same transform class as well as the margin; a copy made as a plain
    // Transform would lose both.
    SceneObject& copy = Instantiate(*panel);
    auto* copied = dynamic_cast<TestPanelTransform*>(&copy.GetTransform());
    ASSERT_NE(copied, nullptr);
    EXPECT_FLOAT_EQ(copied->margin, 12);
}

}  // namespace
}  // namespace engine
