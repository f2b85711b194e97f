/*
 * Evaluates a colour ramp held as two separate key lists, one for rgb and one for alpha. SetKeys,
 * which the key-taking constructor also goes through, passes both lists through Prepare and fills
 * empty ones with defaults. Evaluate can therefore rely on sorted, non-empty lists without
 * checking, and runs the same search on each before joining the results.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/base/Errors.h"

namespace engine {
namespace {

template <class Key>
void Prepare(std::vector<Key>& keys, const char* kind) {
    if (keys.size() > static_cast<std::size_t>(Gradient::MAX_KEYS)) {
        throw ArgumentError("Gradient::SetKeys: " + std::to_string(keys.size()) + " " + kind +
                            " keys given, at most " + std::to_string(Gradient::MAX_KEYS) + " are allowed");
    }
    for (Key& key : keys) {
        if (std::isnan(key.time)) {
            throw ArgumentError(std::string("Gradient::SetKeys: a ") + kind + " key has a NaN time");
        }
        key.time = std::clamp(key.time, 0.0f, 1.0f);
    }
    // Stability matters for keys that share a time: their given order decides which colour ends
    // and which starts a hard step.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) { return x.time < y.time; });
}

// Evaluates keys (sorted, not empty) at t; value(key) gives what is blended.
template <class Key, class Value>
auto EvaluateKeys(const std::vector<Key>& keys, GradientMode mode, float t, Value value) {
    const auto next = std::lower_bound(keys.begin(), keys.end(), t,
                                       [](const Key& k, float time) { return k.time < time; });
    if (next == keys.end()) return value(keys.back());
    // At or before the first key there is no previous key to blend from.
    if (mode == GradientMode::Fixed || next == keys.begin()) return value(*next);
    const Key& previous = *(next - 1);
    // The search gives previous.time < t <= next->time, so the divisor is above zero. Keys at 0
    // and 0.5 with t = 0.125 give s = 0.25.
    const float s = (t - previous.time) / (next->time - previous.time);
    return value(previous) + (value(*next) - value(previous)) * s;
}

}  // namespace

Gradient::Gradient()
    : colorKeys_{{Color::white, 0.0f}, {Color::white, 1.0f}}, alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, GradientMode mode)
    : mode_(mode) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    // Both lists are checked before either member is assigned, so a throw here leaves the old keys
    // in place.
    Prepare(colorKeys, "colour");
    Prepare(alphaKeys, "alpha");
    if (colorKeys.empty()) colorKeys = {{Color::white, 0.0f}, {Color::white, 1.0f}};
    if (alphaKeys.empty()) alphaKeys = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    if (std::isnan(time)) time = 0.0f;
    const Color rgb = EvaluateKeys(colorKeys_, mode_, time,
                                   [](const GradientColorKey& k) { return Color(k.color.r, k.color.g, k.color.b, 0.0f); });
    const float alpha = EvaluateKeys(alphaKeys_, mode_, time, [](const GradientAlphaKey& k) { return k.alpha; });
    return rgb.WithAlpha(alpha);
}

}  // namespace engine
