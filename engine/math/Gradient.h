#pragma once
// A colour ramp over 0..1 from up to 8 colour keys (rgb) and up to 8 alpha keys (a), evaluated
// separately and combined: Evaluate(t) has the rgb of the colour keys and the alpha of the alpha
// keys (a colour key's own alpha is ignored).
//   Blend  linear interpolation between neighbouring keys, the end key's value outside them.
//   Fixed  the value of the first key whose time >= t (the last key's after it).
// A default Gradient is white to white with alpha 1.
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct GradientColorKey {
    Color color;
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
public:
    static constexpr int MAX_KEYS = 8;

    Gradient();
    // As SetKeys.
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // Key times are clamped to 0..1 and the keys sorted by time (stably). An empty list means the
    // default (white / alpha 1). Throws ArgumentError for more than MAX_KEYS keys of a kind or a NaN time.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }
    GradientMode Mode() const { return mode_; }
    void SetMode(GradientMode mode) { mode_ = mode; }

    // A NaN time is treated as 0.
    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
    GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine
