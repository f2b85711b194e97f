/*
 * Runs a state machine whose current state is kept by name and whose clip plays in the mixer.
 * Play, OnEnable and TakeTransition all change state through Enter, which keeps the name and the
 * mixer in step. Triggers wait in a set between frames. Update advances the clip first and looks
 * for a transition afterwards, so a decision rests on this frame's progress. Authoring mistakes
 * are reported once, while the running code falls back or skips them by itself.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/CloseMatches.h"
#include "engine/data/FieldVisitor.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The finite test is needed besides the range, since infinity is also >= 0. Zero is valid.
bool ValidSpeed(float speed) { return std::isfinite(speed) && speed >= 0; }

std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

}  // namespace

void AnimatorState::Fields(FieldVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("clip", clip);
    visitor.Field("speed", speed);
}

void AnimatorTransition::Fields(FieldVisitor& visitor) {
    visitor.Field("from", from);
    visitor.Field("to", to);
    visitor.Field("trigger", trigger);
    visitor.Field("duration", duration);
}

Animator::Animator() : mixer_(*this) {}

const AnimatorState* Animator::FindState(std::string_view name) const {
    for (const AnimatorState& state : _states) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    // Gathered during the search but used only for the warning when no transition matches.
    std::vector<std::string> known;
    for (const AnimatorTransition& transition : _transitions) {
        if (transition.trigger == name) {
            triggers_.emplace(name);
            return;
        }
        if (!transition.trigger.empty()) known.push_back(transition.trigger);
    }
    Log::Warning("Animator on '" + Path() + "': SetTrigger(\"" + std::string(name) +
                 "\") names no trigger of its transitions" + DidYouMean(name, known) + " (known triggers: " +
                 Listed(known) + ")");
}

void Animator::ResetTrigger(std::string_view name) {
    // The set's std::less<> lets a string_view be looked up without building a string.
    if (auto found = triggers_.find(name); found != triggers_.end()) triggers_.erase(found);
}

bool Animator::IsTriggerSet(std::string_view name) const { return triggers_.find(name) != triggers_.end(); }

bool Animator::Play(std::string_view stateName) {
    const AnimatorState* state = FindState(stateName);
    if (!state) {
        std::vector<std::string> names;
        for (const AnimatorState& known : _states) names.push_back(known.name);
        Log::Warning("Animator on '" + Path() + "': Play(\"" + std::string(stateName) + "\") names no state" +
                     DidYouMean(stateName, names) + " (its states: " + Listed(names) + ")");
        return false;
    }
    Enter(*state, 0);
    return true;
}

float Animator::StateTime() const {
    const AnimatorState* state = FindState(current_);
    if (!state) return 0;
    const ClipPlayback* playback = mixer_.Current();
    // No playback counts as finished, in line with StateClipEnded.
    if (!state->clip || !playback) return 1;
    return playback->NormalizedTime();
}

void Animator::Enter(const AnimatorState& state, float fadeSeconds) {
    // Keeps a copy of the name, not a pointer to the state, so the state is looked up again after
    // SetStates replaces the list.
    current_ = state.name;
    if (!state.clip) {
        // Also ends the previous state's clip, which would otherwise go on playing under the new
        // state's name.
        mixer_.Stop();
        return;
    }
    // The same fallback that CheckAuthoring announces; it is applied here on each entry, so it
    // also covers states set after that check.
    const float speed = ValidSpeed(state.speed) ? state.speed : 1.0f;
    mixer_.CrossFade(*state.clip, state.clip->WrapMode(), speed, fadeSeconds);
}

bool Animator::StateClipEnded() const {
    const ClipPlayback* playback = mixer_.Current();
    return !playback || playback->CompletedPass();
}

bool Animator::TakeTransition() {
    // Authored order is priority: if two transitions from one state wait for the same trigger, the
    // first takes it and the second does not see it.
    for (const AnimatorTransition& transition : _transitions) {
        if (transition.from != current_ && transition.from != AnimatorTransition::ANY_STATE) continue;
        const AnimatorState* target = FindState(transition.to);
        // Tested before the trigger, so a transition to an unknown state does not use the trigger
        // up.
        if (!target) continue;
        if (transition.trigger.empty()) {
            if (!StateClipEnded()) continue;
        } else {
            auto set = triggers_.find(transition.trigger);
            if (set == triggers_.end()) continue;
            triggers_.erase(set);
        }
        Enter(*target, transition.duration);
        // Stops after one change, so a chain of states without clips moves on by one state per
        // call.
        return true;
    }
    return false;
}

void Animator::CheckAuthoring() {
    if (checked_) return;
    // Set for the life of the component: enabling it again does not repeat the warnings.
    checked_ = true;
    std::vector<std::string> names;
    for (const AnimatorState& state : _states) names.push_back(state.name);
    const std::string where = "Animator on '" + Path() + "': ";
    if (!_defaultState.empty() && !FindState(_defaultState)) {
        Log::Warning(where + "the default state \"" + _defaultState + "\" is not one of its states" +
                     DidYouMean(_defaultState, names) + " (its states: " + Listed(names) + "); the first state is used");
    }
    for (const AnimatorState& state : _states) {
        if (!ValidSpeed(state.speed)) {
            Log::Warning(where + "the state \"" + state.name + "\" has speed " + std::to_string(state.speed) +
                         "; a speed is a number from 0 up, so 1 is used");
        }
    }
    for (size_t i = 0; i < _transitions.size(); ++i) {
        const AnimatorTransition& transition = _transitions[i];
        for (const std::string* end : {&transition.from, &transition.to}) {
            // "Any" is special only as the from end, hence the pointer comparison; as a to end it
            // is looked up like other names.
            if (end == &transition.from && *end == AnimatorTransition::ANY_STATE) continue;
            if (FindState(*end)) continue;
            Log::Warning(where + "transition " + std::to_string(i) + " (\"" + transition.from + "\" to \"" +
                         transition.to + "\") names no state \"" + *end + "\"" + DidYouMean(*end, names) +
                         " (its states: " + Listed(names) + "); it is never taken");
        }
    }
}

void Animator::OnEnable() {
    CheckAuthoring();
    // Each enable starts over from the default state, without a fade. Triggers set earlier are
    // kept, and with no states at all nothing is entered.
    const AnimatorState* state = _defaultState.empty() ? nullptr : FindState(_defaultState);
    if (!state && !_states.empty()) state = &_states.front();
    if (state) Enter(*state, 0);
}

void Animator::Update() {
    if (current_.empty()) return;
    mixer_.NoteMotion();
    const double delta = _useUnscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    // Must be read before Advance, since clip events run inside it and may call Play. Without the
    // comparison, TakeTransition could leave the state an event has just chosen within the same
    // frame.
    const unsigned generation = mixer_.Generation();
    mixer_.Advance(delta, false);
    // An event method that moved the animator has the last word for this frame.
    if (mixer_.Generation() != generation) return;
    // Comes after Advance so that a clip completing its pass in this frame can be left in this
    // frame.
    TakeTransition();
}

void Animator::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_states", _states);
    visitor.Field("_defaultState", _defaultState);
    visitor.Field("_transitions", _transitions);
    visitor.Field("_useUnscaledTime", _useUnscaledTime);
}

}  // namespace engine
