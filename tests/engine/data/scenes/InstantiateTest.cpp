/*
 * Checks what Instantiate builds from its two kinds of source, a template and a live object tree.
 * The template cases write a small pack, hand it to SceneManager, load its Main scene and step the
 * runner once, so their objects come from JSON; the others build a tree through the runner. Each
 * copy is then compared with its source: references into the copied tree must point into the copy,
 * and references out of it must stay as they were. TestProbe records what it sees on awaking,
 * which shows whether fields and references were set by then.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneManager.h"
#include "engine/testing/HeadlessRunner.h"
#include "tests/engine/data/scenes/SceneTestTypes.h"

namespace engine {
namespace {

using testsupport::PackFolder;
using testsupport::TestOther;
using testsupport::TestProbe;

// Members are destroyed in reverse order, so the runner and its world go before the pack their
// objects were built from, and the folder goes last.
class InstantiateTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::RegisterSceneTestTypes(); }
    // SceneManager holds the raw pointer given in LoadQuestionPack while the fixture owns the
    // pack, so the pointer is cleared here, before the members are destroyed.
    void TearDown() override { SceneManager::SetPack(nullptr); }

    // Returns void because ASSERT_TRUE can be used only in a void function.
    void LoadQuestionPack() {
        folder.WriteManifest(R"("Main")");
        // Paths in a template start at its root. "other" names the object Panel although the field
        // refers to a TestOther, so it resolves to the component on Panel, whose value is 2.
        folder.Write("templates/ui/question.json", R"({
            "name": "Question",
            "components": [{"type": "TestProbe", "count": 1, "target": "Panel/Button", "other": "Panel"}],
            "children": [{"name": "Panel", "components": [{"type": "TestOther", "value": 2}],
                          "children": [{"name": "Button", "transform": {"position": [0, 3]}}]}]
        })");
        // Q1 overrides count and target but not "other". It therefore ends up with one reference
        // out of its own tree (Village/Well) and one into it (its Panel), which the copy test
        // relies on.
        folder.Write("scenes/Main.json", R"({"objects": [
            {"name": "Village", "components": [{"type": "TestProbe", "spawn": "ui/question"}],
             "children": [{"name": "Well", "components": [{"type": "TestOther", "value": 8}]}]},
            {"template": "ui/question", "name": "Q1",
             "overrides": {"components": [{"type": "TestProbe", "count": 4, "target": "Village/Well"}]}}
        ]})");
        // A load can return a pack and still report problems, so both are checked.
        ContentReport report;
        pack = folder.Load(report);
        ASSERT_TRUE(pack && report.Empty()) << report.Format();
        SceneManager::SetPack(pack.get());
        SceneManager::Instance().LoadScene("Main");
        runner.Step();
    }
    Scene& ActiveScene() { return runner.GetWorld().ActiveScene(); }

    PackFolder folder;
    std::unique_ptr<ContentPack> pack;
    HeadlessRunner runner;
};

TEST_F(InstantiateTest, TemplateInstancesAreBuiltAwakeAndPointIntoThemselves) {
    LoadQuestionPack();
    SceneObject& village = *ActiveScene().Find("Village");
    const TemplateRef& spawn = village.GetComponent<TestProbe>()->spawn;

    // The first instance comes from a reference authored in the scene and gets a parent; the
    // second comes from the template itself and, without a parent, becomes a root of the active
    // scene.
    SceneObject& first = Instantiate(spawn, &village);
    SceneObject& second = Instantiate(*pack->FindTemplate("ui/question"));

    EXPECT_EQ(first.Parent(), &village);
    EXPECT_EQ(second.Parent(), nullptr);
    EXPECT_EQ(&second.GetScene(), &ActiveScene());
    for (SceneObject* copy : {&first, &second}) {
        auto* probe = copy->GetComponent<TestProbe>();
        ASSERT_NE(probe, nullptr);
        // Find starts at the copy, so equality here means the authored path was resolved inside
        // this instance and not inside its sibling.
        EXPECT_EQ(probe->target.Get(), copy->Find("Panel/Button"));
        EXPECT_EQ(probe->other.Get(), copy->Find("Panel")->GetComponent<TestOther>());
        EXPECT_TRUE(probe->awoken);
        // Awake already saw the target, and below it the value 2 of Panel's TestOther, so the
        // whole instance was wired before its components awoke.
        EXPECT_EQ(probe->targetAtAwake, copy->Find("Panel/Button"));
        EXPECT_EQ(probe->otherValueAtAwake, 2);
        EXPECT_EQ(copy->Find("Panel/Button")->GetTransform().LocalPosition(), Vector3(0, 3, 0));
    }
    EXPECT_NE(first.Find("Panel/Button"), second.Find("Panel/Button"));
    // Instantiate returns a reference and has no null to give back, so an empty TemplateRef must
    // throw.
    EXPECT_THROW(Instantiate(TemplateRef()), ArgumentError);
}

TEST_F(InstantiateTest, CopyOfATemplateInstanceRemapsInsideReferencesAndKeepsOutsideOnes) {
    LoadQuestionPack();
    SceneObject& q1 = *ActiveScene().Find("Q1");
    SceneObject& well = *ActiveScene().Find("Village/Well");

    SceneObject& copy = Instantiate(q1);

    auto* probe = copy.GetComponent<TestProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_NE(&copy, &q1);
    // The name is copied without a suffix, so source and copy are both "Q1" and the test tells
    // them apart by reference, not by Find.
    EXPECT_EQ(copy.Name(), "Q1");
    // 4 is the scene's override and the template says 1, so the copy follows the live object
    // rather than its template.
    EXPECT_EQ(probe->count, 4);
    EXPECT_EQ(probe->target.Get(), &well);
    EXPECT_EQ(probe->other.Get(), copy.Find("Panel")->GetComponent<TestOther>());
    EXPECT_NE(probe->other.Get(), q1.Find("Panel")->GetComponent<TestOther>());
    EXPECT_EQ(probe->spawn.Get(), q1.GetComponent<TestProbe>()->spawn.Get());
}

TEST_F(InstantiateTest, CopyOfALiveTreeCopiesPlacementFieldsAndReferences) {
    // Stays outside the copied tree, so the reference to its component must survive the copy
    // unchanged.
    SceneObject& outside = runner.CreateObject("Outside");
    auto& outsideOther = outside.AddComponent<TestOther>();
    SceneObject& holder = runner.CreateObject("Holder");
    Sprite sprite;
    sprite.SetIdentity("art/cart.png", "Sprite");

    SceneObject& root = runner.CreateObject("Cart");
    root.SetTag("Vehicle");
    root.GetTransform().SetLocalPosition({4, 5, 0});
    root.GetTransform().SetLocalRotation(90);
    SceneObject& wheel = runner.CreateObject("Wheel", &root);
    wheel.GetTransform().SetLocalScale({2, 2, 1});
    auto& wheelOther = wheel.AddComponent<TestOther>();
    wheelOther.value = 11;
    SceneObject& spare = runner.CreateObject("Spare", &wheel);
    // Spare is inactive before its probe is added, which sets up the check that the copied probe
    // does not awake.
    spare.SetActive(false);
    auto& rootProbe = root.AddComponent<TestProbe>();
    rootProbe.count = 3;
    // References run down the tree here and up it from Spare's probe below, so neither direction
    // can be resolved merely by copying parents before children.
    rootProbe.target.Reset(&spare);
    rootProbe.other.Reset(&outsideOther);
    rootProbe.icon = &sprite;
    auto& spareProbe = spare.AddComponent<TestProbe>();
    spareProbe.target.Reset(&root);
    spareProbe.other.Reset(&wheelOther);

    SceneObject& copy = Instantiate(root, &holder);

    ASSERT_EQ(copy.Parent(), &holder);
    EXPECT_EQ(copy.Tag(), "Vehicle");
    // These are local values, so placing the copy under Holder must not change them.
    EXPECT_EQ(copy.GetTransform().LocalPosition(), Vector3(4, 5, 0));
    EXPECT_FLOAT_EQ(copy.GetTransform().LocalRotation(), 90);
    SceneObject* copyWheel = copy.Find("Wheel");
    SceneObject* copySpare = copy.Find("Wheel/Spare");
    ASSERT_TRUE(copyWheel && copySpare);
    EXPECT_NE(copyWheel, &wheel);
    EXPECT_EQ(copyWheel->GetTransform().LocalScale(), Vector3(2, 2, 1));
    EXPECT_EQ(copyWheel->GetComponent<TestOther>()->value, 11);
    EXPECT_FALSE(copySpare->ActiveSelf());

    auto* copyProbe = copy.GetComponent<TestProbe>();
    EXPECT_EQ(copyProbe->count, 3);
    EXPECT_EQ(copyProbe->target.Get(), copySpare);
    EXPECT_EQ(copyProbe->other.Get(), &outsideOther);
    // The icon is a shared asset, so the copy points at the same sprite instead of a duplicate.
    EXPECT_EQ(copyProbe->icon, &sprite);
    EXPECT_TRUE(copyProbe->awoken);
    EXPECT_EQ(copyProbe->countAtAwake, 3);
    EXPECT_EQ(copyProbe->targetAtAwake, copySpare);
    // A reference to the copied root itself points at the copy's root.
    auto* copySpareProbe = copySpare->GetComponent<TestProbe>();
    EXPECT_EQ(copySpareProbe->target.Get(), &copy);
    EXPECT_EQ(copySpareProbe->other.Get(), copyWheel->GetComponent<TestOther>());
    EXPECT_FALSE(copySpareProbe->awoken);
    // The source is untouched.
    EXPECT_EQ(rootProbe.target.Get(), &spare);
    EXPECT_EQ(spareProbe.target.Get(), &root);
    // The failure message is evaluated only when the expectation fails, so front() is not called
    // on an empty log.
    EXPECT_TRUE(runner.Log().Lines().empty()) << runner.Log().Lines().front().message;
}

TEST_F(InstantiateTest, CopyRefusesUnregisteredComponentsBeforeMakingAnything) {
    SceneObject& root = runner.CreateObject("Cart");
    // The component that cannot be copied sits on a child, so the refusal has to come from looking
    // through the tree and not just at its root.
    runner.CreateObject("Wheel", &root).AddComponent<testsupport::UnregisteredBehaviour>();
    const size_t roots = ActiveScene().RootCount();
    try {
        Instantiate(root);
        FAIL() << "copied an unregistered component";
    } catch (const InvalidOperationError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("'Cart/Wheel'"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("UnregisteredBehaviour is not registered"));
    }
    // A copy made without a parent would be a new root, so an unchanged count shows that no
    // partial copy was left behind.
    EXPECT_EQ(ActiveScene().RootCount(), roots);
}

}  // namespace
}  // namespace engine
