/*
 * Builds, edits and samples keyframe curves. Keys enter only after their times are checked, and
 * they stay sorted with no two times equal. Evaluate depends on that order: it folds a time
 * outside the span back into it by the wrap mode, binary-searches for the segment around it and
 * blends the two keys there. The factories only choose keys and tangents, then pass through the
 * same constructor and SetKeys checks as a caller's own keys.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/base/Errors.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

// A NaN time compares false with everything, which would break the ordering that the sort and the
// binary searches need.
void CheckTime(float time, const char* operation) {
    if (!std::isfinite(time)) {
        throw ArgumentError(std::string("AnimationCurve::") + operation + ": a key time must be finite, got " +
                            std::to_string(time));
    }
}

bool EarlierKey(const Keyframe& k, float time) { return k.time < time; }

float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
    // Must come before the blend: at s = 0 an infinite tangent would be multiplied by a zero
    // weight and give NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;  // step
    const float dt = k1.time - k0.time;
    // dt is not zero, because neighbouring keys never share a time.
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are value per unit of time, so dt scales them to s. For keys (0, 0) and (2, 4) with
    // slope 2, time 1 gives s = 0.5 and 0 + 0.5 + 2 - 0.5 = 2.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero below, and SetKeys would reject the pair; valueEnd is
    // dropped.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe{timeStart, valueStart, slope, slope}, Keyframe{timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, value, 0.0f, 0.0f}});
    return AnimationCurve({Keyframe{timeStart, value, 0.0f, 0.0f}, Keyframe{timeEnd, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::DefaultEaseInOut() { return EaseInOut(0.0f, 0.0f, 1.0f, 1.0f); }

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_.front().value;
    // NaN passes both range tests below, and the search would then return the last key's value.
    if (std::isnan(time)) return std::numeric_limits<float>::quiet_NaN();

    const float start = keys_.front().time;
    const float end = keys_.back().time;
    if (time < start || time > end) {
        const WrapMode mode = time < start ? preWrapMode_ : postWrapMode_;
        const float span = end - start;
        switch (mode) {
            case WrapMode::Clamp: return time < start ? keys_.front().value : keys_.back().value;
            // With keys from 1 to 3, time 4.5 is 3.5 past the start: Loop folds that to 1.5 and
            // samples at 2.5, while PingPong folds it to 0.5 and samples at 1.5.
            case WrapMode::Loop: time = start + Mathf::Repeat(time - start, span); break;
            case WrapMode::PingPong: time = start + Mathf::PingPong(time - start, span); break;
        }
    }

    // Finds the first key strictly later than time, so a time exactly on a key starts the segment
    // to its right; a step therefore switches to the new value at its end key.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keys_.begin()) return keys_.front().value;
    // Reached when time equals the last key's, which has no segment after it.
    if (next == keys_.end()) return keys_.back().value;
    return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    CheckTime(key.time, "AddKey");
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time, EarlierKey);
    // lower_bound gives the first key not earlier than the new one, so an equal time can only be
    // here.
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

// Both checks run before anything is erased, so a throw leaves the curve as it was. With keys at
// 0, 1 and 2, moving key 0 to 1.5 returns index 1.
int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    CheckIndex(index, "MoveKey");
    CheckTime(key.time, "MoveKey");
    Keyframe moved = key;
    for (int i = 0; i < Length(); ++i) {
        if (i != index && keys_[static_cast<std::size_t>(i)].time == key.time) {
            // Only the time is kept on a clash; the new value and tangents still apply.
            moved.time = keys_[static_cast<std::size_t>(index)].time;
            break;
        }
    }
    keys_.erase(keys_.begin() + index);
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), moved.time, EarlierKey);
    const auto inserted = keys_.insert(at, moved);
    return static_cast<int>(inserted - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    CheckIndex(index, "RemoveKey");
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    for (const Keyframe& key : keys) CheckTime(key.time, "SetKeys");
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& x, const Keyframe& y) { return x.time < y.time; });
    // Sorting has put equal times side by side, so comparing neighbours finds any duplicate.
    const auto duplicate = std::adjacent_find(keys.begin(), keys.end(),
                                              [](const Keyframe& x, const Keyframe& y) { return x.time == y.time; });
    if (duplicate != keys.end()) {
        throw ArgumentError("AnimationCurve::SetKeys: two keys have the same time " + std::to_string(duplicate->time) +
                            "; key times must be unique");
    }
    // Assigned only after every check has passed, so a throw keeps the old keys.
    keys_ = std::move(keys);
}

float AnimationCurve::Duration() const { return keys_.size() < 2 ? 0.0f : keys_.back().time - keys_.front().time; }

void AnimationCurve::CheckIndex(int index, const char* operation) const {
    if (index < 0 || index >= Length()) {
        throw IndexOutOfRangeError(std::string("AnimationCurve::") + operation + ": key index " +
                                   std::to_string(index) + " is out of range for a curve with " +
                                   std::to_string(Length()) + " keys");
    }
}

}  // namespace engine
