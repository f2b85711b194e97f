/*
 * Keeps one clip's clock and derives the sample time and the passed events from it. Advance finds
 * where the step has to stop, moves the clock there and gives the covered span to CollectEvents.
 * The clock is never wrapped, which lets the cycle number be found by dividing by the length. The
 * events are pointers into the clip, so the clip must outlive the playback.
 */
#include "engine/animation/ClipPlayback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Errors.h"

namespace engine {
namespace {

void CheckSpeed(float speed) {
    if (!std::isfinite(speed) || speed < 0) {
        throw ArgumentError("an animation speed must be a number from 0 up, not " + std::to_string(speed));
    }
}

}  // namespace

ClipPlayback::ClipPlayback(const AnimationClip& clip, ClipWrapMode wrapMode, float speed)
    : clip_(&clip), wrapMode_(wrapMode), length_(clip.Length()) {
    SetSpeed(speed);
    for (const ClipEvent& event : clip.Events()) {
        if (event.time >= 0 && event.time <= length_) events_.push_back(&event);
    }
    // A stable sort keeps events with equal times in the clip's own order, and so fires them in
    // that order.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ClipEvent* a, const ClipEvent* b) { return a->time < b->time; });
}

void ClipPlayback::SetSpeed(float speed) {
    CheckSpeed(speed);
    speed_ = speed;
}

// A zero-length clip never counts as looping, which keeps the length from being a zero divisor in
// the fmod and cycle sums below.
bool ClipPlayback::Loops() const { return wrapMode_ == ClipWrapMode::Loop && length_ > 0; }

float ClipPlayback::SampleTime() const {
    if (!Loops()) return static_cast<float>(std::min(time_, length_));
    // At a cycle's end fmod would give 0, the first frame, so the held state returns the length
    // instead.
    if (heldAtCycleEnd_) return static_cast<float>(length_);
    return static_cast<float>(std::fmod(time_, length_));
}

float ClipPlayback::NormalizedTime() const {
    if (!(length_ > 0)) return 1;
    return static_cast<float>(SampleTime() / length_);
}

bool ClipPlayback::AtEnd() const { return !Loops() && time_ >= length_; }

bool ClipPlayback::CompletedPass() const { return time_ >= length_; }

double ClipPlayback::Advance(double delta, bool stopAtCycleEnd, std::vector<const ClipEvent*>& fired) {
    const double start = time_;
    double end = std::numeric_limits<double>::infinity();
    if (!Loops()) {
        end = length_;
    } else if (stopAtCycleEnd) {
        // With a length of 2, a start of 3 gives an end of 4. The epsilon makes a start of
        // 3.999999 count as 4, so the end is then 6 and not the same boundary again.
        end = (std::floor((start + END_EPSILON) / length_) + 1) * length_;
    }

    double reached = start + delta * speed_;
    double leftover = -1;
    if (start >= end) {
        leftover = delta;
        reached = end;
    } else if (reached + END_EPSILON >= end) {
        // At speed 2 with 0.5 clip seconds to go, a delta of 1 uses 0.25 player seconds and leaves
        // 0.75. At speed 0 no time is used, so all of delta is left.
        leftover = speed_ > 0 ? std::max(0.0, delta - (end - start) / speed_) : delta;
        reached = end;
    }

    heldAtCycleEnd_ = Loops() && leftover >= 0;
    // A looping clip held at the end of a cycle does not begin the next: that cycle's events at 0 wait.
    const double lastCycle = heldAtCycleEnd_ ? std::round(end / length_) - 1 : std::numeric_limits<double>::infinity();
    // Both ends shift by the same epsilon, so a span starts where the previous one ended and an
    // event already passed is not met again. The first step starts at minus infinity to take in
    // events at 0.
    CollectEvents(started_ ? start + END_EPSILON : -std::numeric_limits<double>::infinity(), reached + END_EPSILON,
                  lastCycle, fired);
    started_ = true;
    time_ = reached;
    return leftover;
}

void ClipPlayback::CollectEvents(double from, double to, double lastCycle, std::vector<const ClipEvent*>& fired) const {
    // Fires the events whose time lies in (from, to]: for a looping clip in any cycle, each at most
    // once -- two cycles from the first one met hold every event.
    if (events_.empty() || !(to > from)) return;
    if (!Loops()) {
        for (const ClipEvent* event : events_) {
            if (event->time > from && event->time <= to) fired.push_back(event);
        }
        return;
    }
    const double firstCycle = std::isfinite(from) ? std::floor(from / length_) : 0.0;
    lastCycle = std::min({lastCycle, std::floor(to / length_), firstCycle + 2});
    // With a length of 1, events at 0.2 and 0.8 and a step from 0.5 to 10.5, cycle 0 gives the one
    // at 0.8, cycle 1 the one at 0.2, and these flags block the repeats.
    std::vector<bool> done(events_.size(), false);
    for (double cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (size_t i = 0; i < events_.size(); ++i) {
            const double at = cycle * length_ + events_[i]->time;
            if (!done[i] && at > from && at <= to) {
                fired.push_back(events_[i]);
                done[i] = true;
            }
        }
    }
}

}  // namespace engine
