#pragma once
// The WCAG contrast ratio of two opaque colours (1 to 21), from channels in 0..1 in sRGB.
#include <algorithm>
#include <cmath>

namespace contenttest {

inline double Luminance(double r, double g, double b) {
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

inline double LuminanceRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

}  // namespace contenttest
