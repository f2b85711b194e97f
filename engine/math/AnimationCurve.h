#pragma once
// A float curve over time made of keyframes joined by cubic Hermite segments, evaluated like the
// common game-engine keyframe curve:
//   between keys k0, k1 with dt = t1 - t0 and s = (t - t0) / dt the value is
//   h00(s) v0 + h10(s) dt out0 + h01(s) v1 + h11(s) dt in1;
//   a non-finite out tangent of k0 or in tangent of k1 makes the segment a step that holds v0.
// Before the first / after the last key the pre / post wrap mode applies (default Clamp: the end
// value). An empty curve evaluates to 0, a single key to its value everywhere.
// Key times are finite and unique; keys are kept sorted by time.
#include <utility>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    bool operator==(const Keyframe&) const = default;
};

enum class WrapMode {
    Clamp,     // hold the end value
    Loop,      // repeat the curve's time span
    PingPong,  // repeat it forwards then backwards
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Throws ArgumentError for a non-finite or duplicated key time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line: every tangent is the slope (one key if t0 == t1).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends, so it eases in and out (one key if t0 == t1).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Two flat keys with the same value (one key if t0 == t1).
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // EaseInOut(0, 0, 1, 1).
    static AnimationCurve DefaultEaseInOut();

    float Evaluate(float time) const;  // NaN time gives NaN (for a curve with at least two keys)

    // Inserts the key in time order and returns its index, or -1 (nothing added) if a key already
    // has exactly that time. Throws ArgumentError for a non-finite time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value);  // flat tangents
    // Replaces the key at index and returns its new index. If another key already has key.time the
    // replaced key keeps its old time. Throws IndexOutOfRangeError / ArgumentError.
    int MoveKey(int index, const Keyframe& key);
    // Throws IndexOutOfRangeError.
    void RemoveKey(int index);
    // Replaces all keys (sorted here). Throws ArgumentError for a non-finite or duplicated time.
    void SetKeys(std::vector<Keyframe> keys);

    const std::vector<Keyframe>& Keys() const { return keys_; }
    // The number of keys, not a time span; see Duration().
    int Length() const { return static_cast<int>(keys_.size()); }
    // Last key time minus first key time; 0 with fewer than two keys.
    float Duration() const;

    WrapMode PreWrapMode() const { return preWrapMode_; }
    void SetPreWrapMode(WrapMode mode) { preWrapMode_ = mode; }
    WrapMode PostWrapMode() const { return postWrapMode_; }
    void SetPostWrapMode(WrapMode mode) { postWrapMode_ = mode; }

private:
    void CheckIndex(int index, const char* operation) const;

    std::vector<Keyframe> keys_;
    WrapMode preWrapMode_ = WrapMode::Clamp;
    WrapMode postWrapMode_ = WrapMode::Clamp;
};

}  // namespace engine
