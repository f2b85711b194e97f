/*
 * Checks the life of scene objects and their behaviours: when each callback comes, how activation,
 * enabling and destruction change that, how a Ref notices a dead target, and how hierarchy, scenes
 * and transforms fit together. Most tests create CallRecorder components that write
 * "label.Callback" entries to one journal, step frames through the runner, and compare what Take
 * returns. Creation, activation and enabling act at once, whereas Destroy waits for the end of a
 * frame, so many tests look at the state both before and after a Step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Errors.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/testing/HeadlessRunner.h"
#include "tests/support/CallRecorder.h"

namespace engine {
namespace {

using testsupport::CallRecorder;
using testsupport::Journal;
using ::testing::ElementsAre;

class ObjectModelTest : public ::testing::Test {
protected:
    // Awake and OnEnable are already in the journal when this returns, provided the object is
    // active in its hierarchy. Under an inactive parent nothing is recorded yet.
    CallRecorder& Recorder(const std::string& label, SceneObject* parent = nullptr) {
        return runner.CreateObject(label, parent).AddComponent<CallRecorder>(journal, label);
    }
    // Hands over the entries so far and leaves the journal empty, so each check sees only what
    // happened since the one before. Called without using the result, it discards set-up noise.
    Journal Take() { return std::exchange(journal, {}); }

    Journal journal;  // outlives the world, whose tear-down still calls OnDisable / OnDestroy
    HeadlessRunner runner;
};

TEST_F(ObjectModelTest, AwakeAndOnEnableAtOnceStartOnceBeforeTheFirstUpdate) {
    Recorder("a");
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));
    runner.Step();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
    runner.Step();
    EXPECT_THAT(Take(), ElementsAre("a.Update", "a.LateUpdate"));
}

TEST_F(ObjectModelTest, BehaviourAddedDuringUpdateStartsNextFrameBeforeItsUpdate) {
    auto& a = Recorder("a");
    a.onUpdate = [&](CallRecorder& self) {
        // The frame count is 1 during the first Step, so "b" is added once and not again in the
        // second frame. It wakes inside a's Update but gets neither Update nor LateUpdate in that
        // frame.
        if (Time::FrameCount() == 1) self.Owner().AddComponent<CallRecorder>(journal, "b");
    };
    runner.Step();
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"));
    runner.Step();
    EXPECT_THAT(Take(), ElementsAre("b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(ObjectModelTest, InactiveObjectGetsNoCallbacksAndAwakesWhenFirstActivated) {
    SceneObject& parent = runner.CreateObject("parent");
    // The parent has to be inactive before the child's component is added, or Awake and OnEnable
    // would run at once.
    parent.SetActive(false);
    Recorder("child", &parent);
    runner.Step(3);
    EXPECT_TRUE(Take().empty());

    parent.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("child.Awake", "child.OnEnable"));
    runner.Step();
    EXPECT_THAT(Take(), ElementsAre("child.Start", "child.Update", "child.LateUpdate"));

    parent.SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("child.OnDisable"));
    // Deactivating the parent leaves the child's own flag set. Only the combined state along the
    // hierarchy turns false, which is why reactivating the parent brings the child back.
    EXPECT_FALSE(parent.Child(0).ActiveInHierarchy());
    EXPECT_TRUE(parent.Child(0).ActiveSelf());
    runner.Step(2);
    EXPECT_TRUE(Take().empty());

    parent.SetActive(true);
    runner.Step();
    // Awake and Start belong to the first activation and are not repeated. OnEnable comes again
    // with each one.
    EXPECT_THAT(Take(), ElementsAre("child.OnEnable", "child.Update", "child.LateUpdate"));
}

TEST_F(ObjectModelTest, DisabledBehaviourStopsUpdatingAndStartWaitsForTheFirstEnable) {
    SceneObject& object = runner.CreateObject("o");
    auto& first = object.AddComponent<CallRecorder>(journal, "first");
    // Disabled after Awake but before any frame, so Start is still owed when the component is
    // enabled again.
    first.SetEnabled(false);
    Take();
    runner.Step();
    EXPECT_TRUE(Take().empty());
    first.SetEnabled(true);
    runner.Step();
    EXPECT_THAT(Take(), ElementsAre("first.OnEnable", "first.Start", "first.Update", "first.LateUpdate"));
    first.SetEnabled(false);
    EXPECT_THAT(Take(), ElementsAre("first.OnDisable"));
}

TEST_F(ObjectModelTest, DestroyIsQueuedToTheFrameEndAndTakesTheChildren) {
    auto& parent = Recorder("parent");
    auto& child = Recorder("child", &parent.Owner());
    Ref<SceneObject> parentRef(parent.Owner());
    Ref<CallRecorder> childRef(child);
    runner.Step();
    Take();

    parent.onUpdate = [&](CallRecorder& self) {
        Destroy(self.Owner());
        journal.push_back(childRef ? "child still there" : "child gone");
    };
    runner.Step();
    // The child gets no Update in this frame although it is still alive: a pending destroy on the
    // parent covers its children too. At the frame end both are disabled before either is
    // destroyed, parent first.
    EXPECT_THAT(Take(), ElementsAre("parent.Update", "child still there", "parent.OnDisable", "child.OnDisable",
                                    "parent.OnDestroy", "child.OnDestroy"));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(runner.GetWorld().BehaviourCount(), 0u);
    EXPECT_EQ(runner.GetWorld().ActiveScene().RootCount(), 0u);
}

TEST_F(ObjectModelTest, PendingDestroyGetsNoFurtherUpdatesAndDelayedDestroyWaitsGameTime) {
    auto& a = Recorder("a");
    auto& b = Recorder("b");
    runner.Step();
    Take();
    a.onUpdate = [&](CallRecorder& self) { Destroy(self.Owner()); };
    runner.Step();
    // There is no a.LateUpdate, because a is already marked when that phase comes. The other
    // object's calls are not affected.
    EXPECT_THAT(Take(), ElementsAre("a.Update", "b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"));

    Ref<CallRecorder> later(b);
    // At 60 frames a second 0.5 s of game time is 30 frames, so b is still there after 29 steps
    // and gone after the next.
    runner.GetWorld().Destroy(b.Owner(), 0.5);
    runner.Step(29);
    EXPECT_TRUE(later);
    runner.Step();
    EXPECT_FALSE(later);
}

// The usual single-instance pattern: a second copy destroys its own object in Awake.
class Singleton : public CallRecorder {
public:
    using CallRecorder::CallRecorder;
    // Static, so it is shared by all objects of the class and outlasts a single world. A test has
    // to reset it before creating the first instance.
    static inline Ref<Singleton> Instance;

protected:
    void Awake() override {
        CallRecorder::Awake();
        if (Instance) {
            // The destroy is only queued, so Awake must return here to keep the first instance
            // registered.
            Destroy(Owner());
            return;
        }
        Instance = Ref<Singleton>(*this);
    }
};

TEST_F(ObjectModelTest, SingletonThatDestroysItselfInAwakeGetsNoStartOrUpdate) {
    Singleton::Instance = nullptr;
    auto& first = runner.CreateObject("first").AddComponent<Singleton>(journal, "first");
    SceneObject& second = runner.CreateObject("second");
    Ref<SceneObject> secondRef(second);
    second.AddComponent<Singleton>(journal, "second");
    runner.Step(2);
    // The second copy is already marked when its Awake returns, so it gets no OnEnable and thus no
    // OnDisable either. Only OnDestroy follows, at the end of the first frame.
    EXPECT_THAT(Take(), ElementsAre("first.Awake", "first.OnEnable", "second.Awake", "first.Start", "first.Update",
                                    "first.LateUpdate", "second.OnDestroy", "first.Update", "first.LateUpdate"));
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Singleton::Instance.Get(), &first);
}

TEST_F(ObjectModelTest, RefTurnsEmptyAndThrowsMissingReferenceOnUse) {
    SceneObject& object = runner.CreateObject("o");
    auto& recorder = object.AddComponent<CallRecorder>(journal, "o");
    Ref<CallRecorder> ref(recorder);
    // A Ref converts to a Ref of a base class. Both track the same target, so they compare equal
    // and turn empty together.
    Ref<Behaviour> asBase = ref;
    Ref<SceneObject> objectRef(object);
    EXPECT_TRUE(ref == asBase);
    EXPECT_EQ(objectRef->Name(), "o");

    Destroy(object);
    EXPECT_TRUE(ref) << "a destroy takes effect at the end of the frame";
    runner.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_THROW(objectRef->Name(), MissingReferenceError);
    // A Ref that was never set throws on use just like one whose target has died.
    EXPECT_THROW(*Ref<SceneObject>(), MissingReferenceError);
}

TEST_F(ObjectModelTest, DestroyingAComponentLeavesTheObject) {
    SceneObject& object = runner.CreateObject("o");
    auto& recorder = object.AddComponent<CallRecorder>(journal, "o");
    Take();
    Destroy(recorder);
    runner.Step();
    EXPECT_THAT(Take(), ElementsAre("o.OnDisable", "o.OnDestroy"));
    EXPECT_EQ(object.GetComponent<CallRecorder>(), nullptr);
    EXPECT_TRUE(object.IsAlive());
    // The transform cannot be removed on its own. The attempt throws at once instead of being
    // queued.
    EXPECT_THROW(Destroy(object.GetTransform()), InvalidOperationError);
}

TEST_F(ObjectModelTest, KeptObjectsSurviveASceneChangeAndTheRestIsDestroyed) {
    World& world = runner.GetWorld();
    Recorder("kept");
    Recorder("dropped");
    SceneObject* kept = world.ActiveScene().Find("kept");
    // Moves the object out of the active scene into the persistent one, so unloading the old scene
    // does not reach it. Its children go along, which is why "kept/child" is found there later.
    world.KeepAcrossSceneLoads(*kept);
    SceneObject& child = world.CreateObject("child", kept);
    world.KeepAcrossSceneLoads(child);  // not a root: warned and ignored
    EXPECT_TRUE(runner.Log().Contains(LogLevel::Warning, "kept/child"));
    Take();

    Scene& old = world.ActiveScene();
    Scene& next = world.CreateScene("Next");
    // Another scene is made active before the old one is unloaded, so the world has a current
    // scene throughout.
    world.SetActiveScene(next);
    world.UnloadScene(old);
    // Unloading destroys its objects at once, without waiting for a frame end: no Step has run
    // yet. For the same reason "dropped" never got a Start, and "kept" gets its own only in the
    // Step below.
    EXPECT_THAT(Take(), ElementsAre("dropped.OnDisable", "dropped.OnDestroy"));
    EXPECT_EQ(world.PersistentScene().Find("kept/child"), &child);
    EXPECT_EQ(&child.GetScene(), &world.PersistentScene());
    EXPECT_EQ(world.FindScene("Next"), &next);
    runner.Step();
    EXPECT_THAT(Take(), ElementsAre("kept.Start", "kept.Update", "kept.LateUpdate"));
}

TEST_F(ObjectModelTest, RootsCanBeMadeInASceneThatIsNotActive) {
    World& world = runner.GetWorld();
    Scene& loading = world.CreateScene("Loading");
    SceneObject& root = world.CreateObject("Root", loading);
    // Only the parent is given here. The child joins the parent's scene, not the active one.
    SceneObject& child = world.CreateObject("Child", &root);
    EXPECT_EQ(&root.GetScene(), &loading);
    EXPECT_EQ(&child.GetScene(), &loading);
    EXPECT_EQ(loading.Find("Root/Child"), &child);
    EXPECT_EQ(world.ActiveScene().Find("Root"), nullptr);
}

TEST_F(ObjectModelTest, ExceptionInOneCallbackIsLoggedAndTheFrameGoesOn) {
    auto& a = Recorder("a");
    Recorder("b");
    a.onUpdate = [](CallRecorder&) { throw InvalidOperationError("the map has no roads"); };
    runner.Step(2);
    EXPECT_EQ(runner.Log().Count(LogLevel::Error, "InvalidOperation: the map has no roads"), 2);
    EXPECT_TRUE(runner.Log().Contains(LogLevel::Error, "Update of engine::testsupport::CallRecorder on 'a'"));
    Journal calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "b.Update"), 2);
    // The failing Update does not disable the behaviour: it is called and logged again in the
    // second frame, and its LateUpdate still runs in both.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.LateUpdate"), 2);
}

TEST_F(ObjectModelTest, HierarchyPathsFindAndSiblingOrder) {
    SceneObject& canvas = runner.CreateObject("Canvas");
    SceneObject& map = runner.CreateObject("Map", &canvas);
    SceneObject& icon = runner.CreateObject("Icon", &map);
    SceneObject& other = runner.CreateObject("Other", &canvas);
    EXPECT_EQ(icon.Path(), "Canvas/Map/Icon");
    EXPECT_EQ(canvas.Find("Map/Icon"), &icon);
    EXPECT_EQ(runner.GetWorld().ActiveScene().Find("Canvas/Map/Icon"), &icon);
    EXPECT_EQ(canvas.Find("Map/Nothing"), nullptr);
    EXPECT_EQ(&icon.Root(), &canvas);

    other.SetAsFirstSibling();
    EXPECT_EQ(&canvas.Child(0), &other);
    EXPECT_EQ(map.SiblingIndex(), 1u);
    EXPECT_THROW(canvas.Child(5), IndexOutOfRangeError);
    // Icon lies below Canvas, so this would close a loop in the hierarchy and is refused.
    EXPECT_THROW(canvas.SetParent(&icon), InvalidOperationError);

    icon.SetParent(&other);
    EXPECT_EQ(icon.Path(), "Canvas/Other/Icon");
    EXPECT_EQ(map.ChildCount(), 0u);
    // Without a parent the object becomes a root of its scene, giving two roots: Canvas and Icon.
    icon.SetParent(nullptr);
    EXPECT_EQ(icon.Path(), "Icon");
    EXPECT_EQ(runner.GetWorld().ActiveScene().RootCount(), 2u);
}

TEST_F(ObjectModelTest, TransformComposesParentPositionRotationAndScale) {
    SceneObject& parent = runner.CreateObject("parent");
    SceneObject& child = runner.CreateObject("child", &parent);
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalRotation(90);
    parent.GetTransform().SetLocalScale({2, 2, 1});
    child.GetTransform().SetLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then translation: (1, 0) doubles to (2, 0), turns by 90
    // degrees to (0, 2) and moves by (10, 0) to (10, 2).
    const Vector3 world = child.GetTransform().Position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.y, 2, 1e-4);
    EXPECT_NEAR(child.GetTransform().Rotation(), 90, 1e-4);

    child.GetTransform().SetPosition({0, 0, 0});
    // The way back undoes this in reverse: the world origin is (-10, 0) from the parent, turned by
    // -90 degrees that is (0, 10), and halved (0, 5).
    EXPECT_NEAR(child.GetTransform().LocalPosition().y, 5, 1e-4);
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, 0, 1e-4);

    // With true the world placement is kept, so the parent's scale of 2 and rotation of 90 degrees
    // move into the child's own local values.
    child.SetParent(nullptr, true);
    EXPECT_NEAR(child.GetTransform().Position().x, 0, 1e-4);
    EXPECT_NEAR(child.GetTransform().LocalScale().x, 2, 1e-4);
    EXPECT_NEAR(child.GetTransform().Rotation(), 90, 1e-4);
}

}  // namespace
}  // namespace engine
