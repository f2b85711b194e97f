/*
 * Checks when and how SceneManager replaces the active scene. The fixture writes a pack with a
 * small, a linked and a large scene and installs it, and the tests request loads and step the
 * runner frame by frame to watch the change happen. Immediate loads swap at the end of the current
 * frame, while background loads build a limited number of objects per frame first. SceneManager is
 * shared by all tests, so teardown puts back what a test changed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/SceneManager.h"
#include "engine/testing/HeadlessRunner.h"
#include "tests/engine/data/scenes/SceneTestTypes.h"
#include "tests/support/CallRecorder.h"

namespace engine {
namespace {

using testsupport::CallRecorder;
using testsupport::Journal;
using testsupport::PackFolder;
using testsupport::TestOther;
using testsupport::TestProbe;
using ::testing::ElementsAre;

// Together with the root this makes 40 objects. At the 8 per frame set below, building takes about
// five frames, which leaves room for the test's demand of at least four.
constexpr int BIG_CHILDREN = 39;

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::RegisterSceneTestTypes();
        folder.WriteManifest(R"("Main", "Market", "Big")");
        folder.Write("scenes/Main.json", R"({"objects": [{"name": "Square"}]})");
        folder.Write("scenes/Market.json", R"({"objects": [
            {"name": "Stall", "components": [{"type": "TestProbe", "other": "Stall/Till"}],
             "children": [{"name": "Till", "components": [{"type": "TestOther", "value": 3}]}]}
        ]})");
        // One root whose probe points at the last of many children.
        std::string children;
        for (int i = 0; i < BIG_CHILDREN; ++i) {
            children += std::string(i ? ", " : "") + R"({"name": "Crate)" + std::to_string(i) + R"("})";
        }
        // The probe points at the last child, Crate38, so its reference can be resolved only when
        // the whole scene has been built.
        folder.Write("scenes/Big.json", R"({"objects": [{"name": "Warehouse", "components": [{"type": "TestProbe", "target": "Warehouse/Crate)" +
                                            std::to_string(BIG_CHILDREN - 1) + R"("}], "children": [)" + children + "]}]}");
        ContentReport report;
        pack = folder.Load(report);
        ASSERT_TRUE(pack && report.Empty()) << report.Format();
        SceneManager::SetPack(pack.get());
    }
    void TearDown() override {
        SceneManager::SetPack(nullptr);
        // The limit belongs to the shared instance, so the background test's 8 would otherwise
        // carry over into later tests.
        SceneManager::Instance().SetObjectsPerFrame(SceneManager::DEFAULT_OBJECTS_PER_FRAME);
    }
    SceneManager& Scenes() { return SceneManager::Instance(); }
    Scene& ActiveScene() { return runner.GetWorld().ActiveScene(); }

    Journal journal;
    PackFolder folder;
    std::unique_ptr<ContentPack> pack;
    HeadlessRunner runner;
};

TEST_F(SceneManagerTest, LoadSceneSwapsAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    Scenes().LoadScene("Main");
    runner.Step();
    ASSERT_EQ(Scenes().ActiveSceneName(), "Main");
    SceneObject& square = *ActiveScene().Find("Square");
    square.AddComponent<CallRecorder>(journal, "square");
    SceneObject& keeper = runner.CreateObject("Keeper");
    keeper.AddComponent<CallRecorder>(journal, "keeper");
    runner.GetWorld().KeepAcrossSceneLoads(keeper);
    runner.Step();
    // Drops what was recorded while the objects started up, so the journal holds only the frame in
    // which the swap happens.
    journal.clear();

    // Taken while the object is alive: the Ref turns false once the object is destroyed, whereas
    // the plain reference square must not be used after the swap.
    Ref<SceneObject> oldSquare(square);
    Scenes().LoadScene("Market");
    // The call alone changes nothing; Main stays active until the frame has ended.
    EXPECT_EQ(Scenes().ActiveSceneName(), "Main");
    runner.Step();

    // The old scene ran its whole last frame, then went.
    EXPECT_THAT(journal, ElementsAre("square.Update", "keeper.Update", "square.LateUpdate", "keeper.LateUpdate",
                                     "square.OnDisable", "square.OnDestroy"));
    EXPECT_FALSE(oldSquare);
    EXPECT_EQ(Scenes().ActiveSceneName(), "Market");
    EXPECT_TRUE(keeper.IsAlive());
    EXPECT_EQ(&Scenes().PersistentScene(), &keeper.GetScene());
    // The two are Market and the persistent scene that now holds keeper; Main is gone.
    ASSERT_EQ(runner.GetWorld().Scenes().size(), 2u);
    auto* probe = ActiveScene().Find("Stall")->GetComponent<TestProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->awoken);
    EXPECT_EQ(probe->otherValueAtAwake, 3);
}

TEST_F(SceneManagerTest, UnknownSceneNamesAndAMissingPackAreRefusedAtTheCall) {
    try {
        Scenes().LoadScene("Markt");
        FAIL() << "loaded an unknown scene";
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), R"(no scene named "Markt" in content pack "Test pack" (did you mean Market?))");
    }
    // The background variant also refuses at the call, before there is an operation to wait for.
    EXPECT_THROW(Scenes().LoadSceneAsync("Bigg"), ArgumentError);
    SceneManager::SetPack(nullptr);
    // "Main" is a valid name, so this error is about the missing pack and has a different type
    // from the one for a wrong name.
    EXPECT_THROW(Scenes().LoadScene("Main"), InvalidOperationError);
    runner.Step();
    // None of the refused calls left a load pending: after a full frame the initial scene is still
    // active.
    EXPECT_EQ(Scenes().ActiveSceneName(), "Untitled");
}

TEST_F(SceneManagerTest, BackgroundLoadBuildsOverSeveralFramesThenSwaps) {
    Scenes().LoadScene("Main");
    runner.Step();
    Scenes().SetObjectsPerFrame(8);

    auto operation = Scenes().LoadSceneAsync("Big");
    EXPECT_EQ(operation->Progress(), 0);
    std::vector<float> progress;
    // The limit of 20 frames keeps a load that never finishes from hanging the test.
    for (int frame = 0; frame < 20 && !operation->IsDone(); ++frame) {
        runner.Step();
        progress.push_back(operation->Progress());
        // The checks below hold only during building; in the frame that finishes, the swap has
        // already taken place.
        if (operation->IsDone()) break;
        // While it builds, the old scene plays on and the new one has not woken.
        EXPECT_EQ(Scenes().ActiveSceneName(), "Main");
        Scene* loading = runner.GetWorld().FindScene("Big");
        ASSERT_NE(loading, nullptr);
        for (SceneObject* root : loading->Roots()) EXPECT_FALSE(root->ActiveInHierarchy());
        // The root may not be built yet in an early frame, so its probe is looked at only once it
        // exists.
        if (SceneObject* warehouse = loading->Find("Warehouse")) {
            EXPECT_FALSE(warehouse->GetComponent<TestProbe>()->awoken);
        }
    }

    ASSERT_TRUE(operation->IsDone());
    ASSERT_GE(progress.size(), 4u);
    EXPECT_EQ(progress.back(), 1.0f);
    // Compares neighbours, so it stops one short of the end. Progress must rise in every frame and
    // reach 1 only in the last.
    for (size_t i = 0; i + 1 < progress.size(); ++i) {
        EXPECT_LT(progress[i], progress[i + 1]) << "frame " << i;
        EXPECT_LT(progress[i], 1.0f);
    }
    EXPECT_EQ(Scenes().ActiveSceneName(), "Big");
    EXPECT_EQ(runner.GetWorld().FindScene("Main"), nullptr);
    SceneObject* warehouse = ActiveScene().Find("Warehouse");
    ASSERT_NE(warehouse, nullptr);
    EXPECT_EQ(warehouse->ChildCount(), static_cast<size_t>(BIG_CHILDREN));
    auto* probe = warehouse->GetComponent<TestProbe>();
    EXPECT_TRUE(probe->awoken);
    // The probe already saw the last crate in Awake, so waking waited until all objects were built
    // and linked.
    EXPECT_EQ(probe->targetAtAwake, ActiveScene().Find("Warehouse/Crate" + std::to_string(BIG_CHILDREN - 1)));
}

TEST_F(SceneManagerTest, BrokenSceneContentIsLoggedAndTheRestLoads) {
    // The pack was checked already; the file changes under it and the pack is read again.
    folder.Write("scenes/Market.json", R"({"objects": [{"name": "Stall", "components": [{"type": "Nope"}]}, {"name": "Cart"}]})");
    ContentReport report;
    // Loading still returns a pack when a problem is found, and that pack can be played.
    auto changed = folder.Load(report);
    ASSERT_EQ(report.Count(), 1u) << report.Format();
    SceneManager::SetPack(changed.get());
    Scenes().LoadScene("Market");
    runner.Step();
    // The log entry joins file, path and message, so a broken scene can be traced at run time too.
    EXPECT_TRUE(runner.Log().Contains(LogLevel::Error,
                                      R"(scenes/Market.json: /objects/0/components/0/type: unknown component type "Nope")"));
    // Only the unknown component is left out; the object that listed it is still built, as is the
    // one after it.
    EXPECT_NE(ActiveScene().Find("Stall"), nullptr);
    EXPECT_NE(ActiveScene().Find("Cart"), nullptr);
    // Unloads the scene while the pack it was built from still exists: changed is a local and ends
    // with this test, before the runner does.
    runner.GetWorld().UnloadScene(ActiveScene());
}

}  // namespace
}  // namespace engine
