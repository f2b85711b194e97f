#pragma once
// Clips built in code for the animation tests, and a behaviour whose methods clip events call: it
// writes each call as "Method" or "Method:argument" into its list.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/base/Errors.h"
#include "engine/core/Behaviour.h"
#include "engine/data/TypeRegistry.h"

namespace engine::testsupport {

class EventReceiver : public Behaviour {
public:
    std::vector<std::string> calls;
    // Runs inside Step, after the call is written (a method that plays or stops clips).
    std::function<void()> onStep;

    void Step() {
        calls.push_back("Step");
        if (onStep) onStep();
    }
    void Say(std::string text) { calls.push_back("Say:" + text); }
    void Count(int number) { calls.push_back("Count:" + std::to_string(number)); }
    void Weigh(float number) { calls.push_back("Weigh:" + std::to_string(number)); }
    void Flag(bool on) { calls.push_back(std::string("Flag:") + (on ? "on" : "off")); }
    void Fail() { throw InvalidOperationError("the receiver refuses"); }

    int CountOf(const std::string& call) const {
        int count = 0;
        for (const std::string& made : calls) count += made == call;
        return count;
    }
};

inline void RegisterEventReceiver() {
    static const bool registered = [] {
        TypeRegistry& registry = TypeRegistry::Instance();
        registry.RegisterMethod<EventReceiver>("Step", &EventReceiver::Step);
        registry.RegisterMethod<EventReceiver>("Say", &EventReceiver::Say);
        registry.RegisterMethod<EventReceiver>("Count", &EventReceiver::Count);
        registry.RegisterMethod<EventReceiver>("Weigh", &EventReceiver::Weigh);
        registry.RegisterMethod<EventReceiver>("Flag", &EventReceiver::Flag);
        registry.RegisterMethod<EventReceiver>("Fail", &EventReceiver::Fail);
        return true;
    }();
    (void)registered;
}

// A clip named "anim/<name>" with a length of one second unless given.
inline std::unique_ptr<AnimationClip> MakeClip(const std::string& name, ClipWrapMode mode, float length = 1) {
    auto clip = std::make_unique<AnimationClip>();
    clip->SetIdentity("anim/" + name, "AnimationClip", "assets/anim/" + name + ".json");
    clip->SetWrapMode(mode);
    clip->SetLength(length);
    return clip;
}

inline ClipEvent Event(float time, std::string function) {
    ClipEvent event;
    event.time = time;
    event.function = std::move(function);
    return event;
}

}  // namespace engine::testsupport
