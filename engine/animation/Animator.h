#pragma once
// A small state machine over clips: authored states (a clip and a speed each) and transitions
// between them, taken when their trigger is set or, for a transition without a trigger, when the
// from-state's clip ends (a looping clip: its first cycle). Plays on its object and children with
// the same sampling, cross-fades and clip events as the Animation player. The default state starts
// on enable. Each frame Update advances the state's clip, then takes at most one transition: the
// first authored one that applies from the current state or from "Any". A trigger stays set until
// a transition takes it or ResetTrigger clears it. Once a state has started it tells the world
// each frame how it moves the screen (ClipMixer::NoteMotion).
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipMixer.h"
#include "engine/core/Behaviour.h"

namespace engine {

struct AnimatorState {
    std::string name;
    AnimationClip* clip = nullptr;
    float speed = 1;

    void Fields(FieldVisitor& visitor);
};

struct AnimatorTransition {
    static constexpr const char* ANY_STATE = "Any";

    std::string from;     // a state name, or "Any"
    std::string to;
    std::string trigger;  // empty: leave when the from-state's clip ends
    float duration = 0;   // cross-fade seconds

    void Fields(FieldVisitor& visitor);
};

class Animator : public Behaviour {
public:
    Animator();

    const std::vector<AnimatorState>& States() const { return _states; }
    void SetStates(std::vector<AnimatorState> states) { _states = std::move(states); }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
    void SetTransitions(std::vector<AnimatorTransition> transitions) { _transitions = std::move(transitions); }
    // Empty: the first state.
    const std::string& DefaultState() const { return _defaultState; }
    void SetDefaultState(std::string name) { _defaultState = std::move(name); }
    bool UseUnscaledTime() const { return _useUnscaledTime; }
    void SetUseUnscaledTime(bool value) { _useUnscaledTime = value; }

    // A name no transition uses is warned about (with the known triggers) and not set.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // "" before the first state starts.
    const std::string& CurrentState() const { return current_; }
    bool IsInState(std::string_view name) const { return !current_.empty() && current_ == name; }
    // Jumps to the state now, its clip from 0; an unknown name is warned about and changes nothing.
    bool Play(std::string_view stateName);
    // Progress through the current state's clip, 0..1 (its current cycle for a looping clip; 1 for a
    // state without a clip).
    float StateTime() const;

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    const AnimatorState* FindState(std::string_view name) const;
    void Enter(const AnimatorState& state, float fadeSeconds);
    // Whether the current state's clip has made one whole pass (a state without one has at once).
    bool StateClipEnded() const;
    // Takes the first transition that applies; true if one was taken.
    bool TakeTransition();
    // Warns once about transitions and the default state naming no state.
    void CheckAuthoring();

    std::vector<AnimatorState> _states;
    std::string _defaultState;
    std::vector<AnimatorTransition> _transitions;
    bool _useUnscaledTime = false;

    ClipMixer mixer_;
    std::string current_;
    std::set<std::string, std::less<>> triggers_;
    bool checked_ = false;
};

}  // namespace engine
