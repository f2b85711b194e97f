/*
 * Checks calls stored as data: a target object, a method name and an argument, invoked later on
 * components found by name. The fixture registers three behaviours and their methods, builds a
 * two-object scene from JSON through SceneBuilder, and the tests invoke the holder's calls and
 * read what the receivers recorded. Registration has to come before the build, because the JSON
 * refers to types and methods by their registered names. Further tests cover error texts, calls
 * inside copied objects, and SendMessage, which offers a method name to a whole object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "engine/data/Instantiate.h"
#include "engine/data/PersistentCall.h"
#include "engine/data/SceneBuilder.h"
#include "engine/data/SendMessage.h"
#include "engine/data/TypeRegistry.h"
#include "engine/testing/HeadlessRunner.h"

namespace engine {
namespace {

// Records what was called on it.
class CallReceiver : public Behaviour {
public:
    // One entry per call, in call order and with the argument as text, so a single comparison
    // checks method, order and value.
    std::vector<std::string> heard;
    void Ping() { heard.push_back("Ping"); }
    void Count(int value) { heard.push_back("Count " + std::to_string(value)); }
    // std::to_string writes six decimals, so 0.5 is recorded as "Scale 0.500000".
    void Scale(float value) { heard.push_back("Scale " + std::to_string(value)); }
    void Say(const std::string& text) { heard.push_back("Say " + text); }
    void Flag(bool on) { heard.push_back(on ? "Flag on" : "Flag off"); }
};
// Shares the method name Ping with CallReceiver, so the tests can tell which of two matching
// components took a call.
class OtherReceiver : public Behaviour {
public:
    int pings = 0;
    void Ping() { ++pings; }
};
// Holds authored calls, as a widget does.
class CallHolder : public Behaviour {
public:
    std::vector<PersistentCall> calls;
    // The base fields are visited first, then the list that scene JSON fills under the key
    // "calls".
    void Fields(FieldVisitor& visitor) override {
        Behaviour::Fields(visitor);
        visitor.Field("calls", calls);
    }
};

class PersistentCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry& registry = TypeRegistry::Instance();
        registry.RegisterComponent<CallReceiver>("CallReceiver");
        registry.RegisterComponent<OtherReceiver>("OtherReceiver");
        registry.RegisterComponent<CallHolder>("CallHolder");
        // Methods are registered per component type, so "Ping" can be registered again for
        // OtherReceiver below without a clash.
        registry.RegisterMethod<CallReceiver>("Ping", &CallReceiver::Ping);
        registry.RegisterMethod<CallReceiver>("Count", &CallReceiver::Count);
        registry.RegisterMethod<CallReceiver>("Scale", &CallReceiver::Scale);
        registry.RegisterMethod<CallReceiver>("Say", &CallReceiver::Say);
        registry.RegisterMethod<CallReceiver>("Flag", &CallReceiver::Flag);
        registry.RegisterMethod<OtherReceiver>("Ping", &OtherReceiver::Ping);
    }

    // Builds a scene of a holder with the given calls and a "Target" with both receivers; the
    // checker's findings stay in report.
    CallHolder& BuildWithFindings(const std::string& calls) {
        // The calls text is pasted in unquoted, so it must be a whole JSON array; "[]" gives a
        // holder without calls. OtherReceiver stands before CallReceiver on purpose: the order
        // decides who gets a call that names no component.
        const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
            {"name": "Target", "components": [{"type": "OtherReceiver"}, {"type": "CallReceiver"}]},
            {"name": "Holder", "components": [{"type": "CallHolder", "calls": )" + calls + R"(}]}
        ]})");
        // The steps depend on each other: paths can be resolved only once Build has made the
        // objects, and Activate comes last so that nothing wakes with unresolved references.
        SceneBuilder builder(runner.GetWorld().ActiveScene(), nullptr, report);
        builder.AddScene(scene, "scenes/Main.json");
        builder.Build();
        builder.ResolveReferences();
        builder.Activate();
        return *runner.GetWorld().ActiveScene().Find("Holder")->GetComponent<CallHolder>();
    }
    // For content that should be correct: a finding fails the test and prints the report, but the
    // test still runs on.
    CallHolder& Build(const std::string& calls) {
        CallHolder& holder = BuildWithFindings(calls);
        EXPECT_TRUE(report.Empty()) << report.Format();
        return holder;
    }
    CallReceiver& Receiver() { return *runner.GetWorld().ActiveScene().Find("Target")->GetComponent<CallReceiver>(); }

    HeadlessRunner runner;
    ContentReport report;
};

TEST_F(PersistentCallTest, EachCallPassesTheArgumentItsMethodTakes) {
    CallHolder& holder = Build(R"([
        {"target": "Target", "component": "CallReceiver", "method": "Ping"},
        {"target": "Target", "method": "Count", "int": 3, "string": "ignored"},
        {"target": "Target", "method": "Scale", "float": 0.5},
        {"target": "Target", "method": "Say", "string": "hello"},
        {"target": "Target", "method": "Flag", "bool": true},
        {"target": "Target", "method": "Say", "dynamic": true}
    ])");
    // The value "typed" reaches only the last call, which is marked dynamic. The earlier Say keeps
    // its stored "hello", and Count takes its int 3 and ignores the string beside it.
    InvokeAll(holder.calls, std::string("typed"));
    EXPECT_THAT(Receiver().heard, ::testing::ElementsAre("Ping", "Count 3", "Scale 0.500000", "Say hello", "Flag on", "Say typed"));
    // Without "component" the first component with the method takes the call.
    EXPECT_EQ(runner.GetWorld().ActiveScene().Find("Target")->GetComponent<OtherReceiver>()->pings, 0);
    // With the component name gone, the search goes through Target's components in order and stops
    // at OtherReceiver, so its pings go from 0 to 1.
    holder.calls[0].component.clear();
    holder.calls[0].Invoke();
    EXPECT_EQ(runner.GetWorld().ActiveScene().Find("Target")->GetComponent<OtherReceiver>()->pings, 1);
}

TEST_F(PersistentCallTest, MistakesAreReportedWithWhatToFix) {
    struct Case {
        const char* call;
        // The value handed to Invoke; only the dynamic call in the last case needs one, and its
        // string does not fit Count's int.
        MessageArgument eventValue;
        const char* message;
    };
    const Case cases[] = {
        {R"({"method": "Ping"})", {}, "the call to \"Ping\" has no target object (set \"target\" to an object path)"},
        {R"({"target": "Target", "method": "Pnig"})", {}, "no component of 'Target' has a method \"Pnig\" (did you mean Ping?)"},
        {R"({"target": "Target", "component": "CallHolder", "method": "Ping"})", {}, "no CallHolder on 'Target' has a method \"Ping\""},
        {R"({"target": "Target", "method": "Count", "dynamic": true})", std::string("x"),
         "the method \"Count\" takes an int but the call gives a string (call on 'Target')"},
    };
    std::string calls = "[";
    // The text starts as "[" with size 1, so the first entry gets no comma and each later one
    // does.
    for (const Case& entry : cases) calls += std::string(calls.size() > 1 ? "," : "") + entry.call;
    CallHolder& holder = BuildWithFindings(calls + "]");
    // The checker finds the content's mistakes at load; the dynamic argument only shows at the call.
    EXPECT_EQ(report.Count(), 3u) << report.Format();
    for (size_t index = 0; index < std::size(cases); ++index) {
        try {
            holder.calls[index].Invoke(cases[index].eventValue);
            // A non-fatal failure, so the remaining cases are still tried.
            ADD_FAILURE() << "call " << index << " did not fail";
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()), cases[index].message);
        }
    }
    // A call that fails must throw before any receiver method has run.
    EXPECT_TRUE(Receiver().heard.empty());
}

TEST_F(PersistentCallTest, ACopiedObjectCallsItsOwnCopyOfTheTarget) {
    Build(R"([])");
    SceneObject& box = runner.GetWorld().CreateObject("Box");
    SceneObject& inner = runner.GetWorld().CreateObject("Inner", &box);
    inner.AddComponent<CallReceiver>();
    PersistentCall call;
    // The target lies inside the object that gets copied, so the copy's call has to be redirected
    // to the copied child instead of pointing back at this one.
    call.target = &inner;
    call.method = "Ping";
    box.AddComponent<CallHolder>().calls.push_back(call);

    SceneObject& copy = Instantiate(box);
    copy.GetComponent<CallHolder>()->calls[0].Invoke();
    EXPECT_THAT(copy.Find("Inner")->GetComponent<CallReceiver>()->heard, ::testing::ElementsAre("Ping"));
    EXPECT_TRUE(inner.GetComponent<CallReceiver>()->heard.empty());
}

// SendMessage returns how many behaviours ran the method; having no taker is a result of 0, not an
// error.
TEST_F(PersistentCallTest, SendMessageReachesEveryEnabledBehaviourWithTheMethod) {
    Build(R"([])");
    SceneObject& target = *runner.GetWorld().ActiveScene().Find("Target");
    EXPECT_EQ(SendMessage(target, "Ping"), 2);
    target.GetComponent<OtherReceiver>()->SetEnabled(false);
    // The disabled OtherReceiver is skipped, which leaves CallReceiver alone.
    EXPECT_EQ(SendMessage(target, "Ping"), 1);
    EXPECT_EQ(SendMessage(target, "Nobody"), 0);
    EXPECT_EQ(SendMessage(target, "Say", std::string("hi")), 1);
    EXPECT_THAT(Receiver().heard, ::testing::ElementsAre("Ping", "Ping", "Say hi"));
    // Only the first of the two Ping messages found OtherReceiver enabled.
    EXPECT_EQ(target.GetComponent<OtherReceiver>()->pings, 1);
}

}  // namespace
}  // namespace engine
