#pragma once
// One clip's place in time while a player plays it: clip seconds since it started, its wrap mode and
// speed, and which events it passed. Advance takes player seconds (game or real, as the player
// chooses) and scales them by the speed. Events fire when playback passes their time: an event at
// 0 on the first step, one at the end when the end is reached, a looping clip's once per cycle, and
// never more than once in one step even when the step spans several cycles. Times within
// END_EPSILON of an end or an event count as reached, so 60 steps of 1/60 s reach 1 s.
#include <limits>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

class ClipPlayback {
public:
    static constexpr double END_EPSILON = 1e-5;

    // Speed must be finite and not negative; throws ArgumentError otherwise.
    ClipPlayback(const AnimationClip& clip, ClipWrapMode wrapMode, float speed);

    const AnimationClip& Clip() const { return *clip_; }
    ClipWrapMode WrapMode() const { return wrapMode_; }
    void SetWrapMode(ClipWrapMode mode) { wrapMode_ = mode; }
    float Speed() const { return speed_; }
    void SetSpeed(float speed);

    // Clip seconds since the start, not wrapped.
    double Time() const { return time_; }
    // The clip time the pose is sampled at.
    float SampleTime() const;
    // Progress through the current cycle, 0..1 (1 once a Once or ClampForever clip is at its end).
    float NormalizedTime() const;
    // A Once or ClampForever clip is at its end (a zero-length clip of any mode is from the start).
    bool AtEnd() const;
    // At least one whole pass of the clip is done (a looping clip has finished its first cycle).
    bool CompletedPass() const;

    // Moves on by delta player seconds and appends the events passed to fired, in the order
    // passed. A Once or ClampForever clip stops at its end; with stopAtCycleEnd a looping clip
    // stops at the end of its current cycle (and samples its last frame there). Returns the player
    // seconds left over past the stop when it was reached in this step or before (all of delta
    // then), or a negative number while the clip has further to go.
    double Advance(double delta, bool stopAtCycleEnd, std::vector<const ClipEvent*>& fired);

private:
    bool Loops() const;
    // Cycles after lastCycle are not begun (a looping clip held at a cycle's end).
    void CollectEvents(double from, double to, double lastCycle, std::vector<const ClipEvent*>& fired) const;

    const AnimationClip* clip_;
    ClipWrapMode wrapMode_;
    float speed_ = 1;
    double length_;
    double time_ = 0;
    bool started_ = false;
    bool heldAtCycleEnd_ = false;
    std::vector<const ClipEvent*> events_;  // within 0..length, by time
};

}  // namespace engine
