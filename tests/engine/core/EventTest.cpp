/*
 * Checks how an Event calls its listeners: in the order they were added, during Invoke itself,
 * until they are removed or their owner is destroyed. The listeners append to a local vector or
 * bump a counter, so the result shows who ran and in what sequence. The owner test also needs a
 * HeadlessRunner, because a destroy is carried out only when a frame is stepped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Errors.h"

#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/testing/HeadlessRunner.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(EventTest, ListenersRunInOrderAddedAndCanBeRemoved) {
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    event.AddListener([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    const ListenerId b = event.AddListener([&](int n, const std::string&) { calls.push_back("b" + std::to_string(n)); });
    event.AddListener([&](int, const std::string&) { calls.push_back("c"); });
    event.Invoke(1, "x");
    EXPECT_THAT(calls, ElementsAre("a1x", "b1", "c"));

    EXPECT_TRUE(event.RemoveListener(b));
    // An id is spent once its listener is removed, so a repeated removal returns false and leaves
    // the other listeners alone.
    EXPECT_FALSE(event.RemoveListener(b));
    calls.clear();
    event.Invoke(2, "");
    EXPECT_THAT(calls, ElementsAre("a2", "c"));

    event.RemoveAllListeners();
    EXPECT_EQ(event.ListenerCount(), 0u);
    calls.clear();
    event.Invoke(3, "");
    EXPECT_TRUE(calls.empty());
}

TEST(EventTest, ListenerOfADestroyedOwnerIsNotCalled) {
    HeadlessRunner runner;
    SceneObject& owner = runner.CreateObject("owner");
    Event<> event;
    int owned = 0, free = 0;
    event.AddListener(owner, [&] { ++owned; });
    event.AddListener([&] { ++free; });
    event.Invoke();
    Destroy(owner);
    event.Invoke();  // the destroy has not been carried out yet
    runner.Step();
    event.Invoke();
    // Two raises come before the step that carries out the destroy and one after it, hence 2
    // against 3.
    EXPECT_EQ(owned, 2);
    EXPECT_EQ(free, 3);
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(EventTest, ChangesDuringInvokeApplyFromTheNextInvoke) {
    Event<> event;
    std::vector<std::string> calls;
    ListenerId second = 0;
    event.AddListener([&] {
        calls.push_back("first");
        event.AddListener([&] { calls.push_back("added"); });
        // The id is captured by reference because it is assigned only after this listener has been
        // added. The removal already counts in the running raise, so "second" is not called at
        // all, while the listener added above waits for the next raise.
        event.RemoveListener(second);
    });
    second = event.AddListener([&] { calls.push_back("second"); });
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("first"));
    calls.clear();
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("first", "added"));
}

TEST(EventTest, ListenerExceptionPropagatesAndSkipsTheRestOfThatRaise) {
    Event<> event;
    std::vector<std::string> calls;
    bool fail = true;
    event.AddListener([&] { calls.push_back("before"); });
    event.AddListener([&] {
        if (fail) throw InvalidOperationError("broken listener");
    });
    event.AddListener([&] { calls.push_back("after"); });
    EXPECT_THROW(event.Invoke(), InvalidOperationError);
    EXPECT_THAT(calls, ElementsAre("before"));
    fail = false;
    event.Invoke();  // the event is usable again
    EXPECT_THAT(calls, ElementsAre("before", "before", "after"));
}

}  // namespace
}  // namespace engine
