// Checks a type registers run over the built pack: they see its assets, scene names and the
// components built in its scenes and templates (references resolved), and report through the
// pack's report with the file and JSON path the content was authored at.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/PackCheck.h"
#include "tests/engine/data/scenes/SceneTestTypes.h"

namespace engine {
namespace {

using testsupport::PackFolder;
using testsupport::TestOther;
using testsupport::TestProbe;
using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// An asset that names a scene it leads to.
class TestSignpost : public Asset {
public:
    // A plain string to the loader: a name that matches no scene loads without a problem, and
    // finding it is left to the registered check.
    std::string scene;
    // The key given here is also the last part of the JSON path that the check reports, "/scene".
    void Fields(FieldVisitor& visitor) override { visitor.Field("scene", scene); }
};

// SetUp writes the pack but does not load it, because a test has to register its check before
// calling Load, which runs it.
class PackCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::RegisterSceneTestTypes();
        TypeRegistry::Instance().RegisterAsset<TestSignpost>("TestSignpost");
        folder.WriteManifest(R"("Main")");
        // A file with an "assets" array puts an index into the path, so the second sign is
        // reported at "/assets/1/scene".
        folder.Write("assets/signs.json", R"({"assets": [
            {"name": "square", "type": "TestSignpost", "scene": "Main"},
            {"name": "harbour", "type": "TestSignpost", "scene": "Harbour"}]})");
        // Here the file is the asset itself, so its field sits at "/scene". The misspelt "Mian" is
        // deliberate and must match no scene.
        folder.Write("assets/lone.json", R"({"type": "TestSignpost", "scene": "Mian"})");
        // The value 7 marks the stall: Gate's TestOther has 3, so a check can pick out the
        // instance by value.
        folder.Write("templates/stall.json", R"({"name": "Stall", "components": [{"type": "TestOther", "value": 7}]})");
        folder.Write("scenes/Main.json", R"({"objects": [
            {"name": "Square", "children": [
                {"name": "Well"},
                {"name": "Gate", "components": [{"type": "TestOther", "value": 3},
                                                {"type": "TestProbe", "count": 1, "other": "Square/Gate"},
                                                {"type": "TestProbe", "count": 2}]}]},
            {"template": "stall"}
        ]})");
    }
    // The registry outlives the test, and the registered checks capture the test's locals by
    // reference, so a check left behind would be called with dangling references by a later load.
    void TearDown() override { TypeRegistry::Instance().RemovePackCheck("TestSignpost"); }

    static void Register(std::function<void(const PackCheckContext&)> check) {
        TypeRegistry::Instance().RegisterPackCheck("TestSignpost", std::move(check));
    }

    PackFolder folder;
};

TEST_F(PackCheckTest, RunsAfterThePackIsBuiltAndReportsAtTheAuthoredPlace) {
    // Holds copies of the values, because the components belong to a scratch world that is gone
    // once Load returns.
    struct Seen {
        std::string scene;
        int count;
        int otherValue;
        std::string path;
    };
    std::vector<Seen> probes;
    std::vector<std::string> templateValues;
    // Runs inside folder.Load below, so what it captures is filled by the time the expectations
    // are reached.
    Register([&](const PackCheckContext& context) {
        for (const TestSignpost* sign : context.AssetsOf<TestSignpost>()) {
            if (!context.HasScene(sign->scene)) context.Report(*sign, "/scene", "no scene \"" + sign->scene + "\"");
        }
        for (const FoundComponent<TestProbe>& found : context.SceneComponents<TestProbe>()) {
            // The second probe on Gate has no "other", and -1 stands for that unset reference.
            const TestOther* other = found.component->other.Get();
            probes.push_back({found.source->file, found.component->count, other ? other->value : -1,
                              context.ComponentPath(*found.component, *found.source)});
        }
        for (const FoundComponent<TestOther>& found : context.SceneComponents<TestOther>()) {
            // The component was authored in the template, but the instance belongs to the scene,
            // so the expected place is the object that uses the template, "/objects/1", with no
            // component index.
            if (found.component->value == 7) context.Report(*found.component, *found.source, "a stall in the scene");
        }
        // The same component seen through its template is located in the template's own file, at
        // "/components/0".
        for (const FoundComponent<TestOther>& found : context.TemplateComponents<TestOther>()) {
            templateValues.push_back(found.source->file + " " + std::to_string(found.component->value) + " at '" +
                                     context.ComponentPath(*found.component, *found.source) + "'");
        }
    });

    ContentReport report;
    // The pack is returned although the check reports three problems.
    ASSERT_TRUE(folder.Load(report));
    EXPECT_THAT(report.Problems(),
                ElementsAre(FieldsAre("assets/lone.json", "/scene", R"(no scene "Mian")"),
                            FieldsAre("assets/signs.json", "/assets/1/scene", R"(no scene "Harbour")"),
                            FieldsAre("scenes/Main.json", "/objects/1", "a stall in the scene")));
    // Stops here on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0].scene, "scenes/Main.json");
    EXPECT_EQ(probes[0].otherValue, 3) << "object references are resolved before the checks run";
    // Square is object 0, Gate its child 1, and the probe component 1, because the TestOther
    // before it takes index 0.
    EXPECT_EQ(probes[0].path, "/objects/0/children/1/components/1");
    EXPECT_EQ(probes[1].count, 2);
    EXPECT_EQ(probes[1].path, "/objects/0/children/1/components/2");
    EXPECT_THAT(templateValues, ElementsAre("templates/stall.json 7 at '/components/0'"));
    // This test creates no World itself, so a current one at this point could only have been left
    // by the load.
    EXPECT_EQ(World::CurrentOrNull(), nullptr) << "the scratch world is gone with the check";
}

TEST_F(PackCheckTest, AThrowingCheckIsReportedAndTheOthersStillRun) {
    Register([](const PackCheckContext&) { throw std::runtime_error("the signposts cannot be read"); });
    bool otherRan = false;
    TypeRegistry::Instance().RegisterPackCheck("TestProbe", [&](const PackCheckContext&) { otherRan = true; });

    ContentReport report;
    folder.Load(report);
    // TearDown removes just the TestSignpost check, so this one is removed here, before the
    // otherRan it refers to goes out of scope.
    TypeRegistry::Instance().RemovePackCheck("TestProbe");
    // An exception belongs to no asset, so it is reported against pack.json with an empty path,
    // and its text is kept in the message.
    EXPECT_THAT(report.Problems(), ElementsAre(FieldsAre("pack.json", "", HasSubstr("the TestSignpost check of the pack "
                                                                                   "stopped: the signposts cannot be read"))));
    EXPECT_TRUE(otherRan);
}

TEST_F(PackCheckTest, LeavesTheRunningWorldAsItWas) {
    // A world exists before the load this time, so the check has to run beside it.
    World world;
    const size_t scenes = world.Scenes().size();
    size_t seenProbes = 0;
    // Counts probes and reports nothing, which is why the wrong scene names in the assets leave
    // the report empty below.
    Register([&](const PackCheckContext& context) { seenProbes = context.SceneComponents<TestProbe>().size(); });

    ContentReport report;
    ASSERT_TRUE(folder.Load(report));
    EXPECT_THAT(report.Problems(), IsEmpty());
    // Gate's two probes were seen, so scenes really were built during the load and the unchanged
    // count below means they were removed again.
    EXPECT_EQ(seenProbes, 2u);
    EXPECT_EQ(world.Scenes().size(), scenes) << "every scratch scene is unloaded after the checks";
}

}  // namespace
}  // namespace engine
