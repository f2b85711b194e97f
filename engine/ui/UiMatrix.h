#pragma once
// A 2D affine map between UI spaces (x' = a x + c y + tx, y' = b x + d y + ty): an element's own
// space to its parent's, and on to screen pixels. Composed right to left like the maths:
// (outer * inner).Apply(p) == outer.Apply(inner.Apply(p)).
#include <cmath>
#include <optional>

#include "engine/math/Vector2.h"

namespace engine {

struct UiMatrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static UiMatrix Translation(const Vector2& offset) { return {1, 0, 0, 1, offset.x, offset.y}; }
    static UiMatrix Scaling(const Vector2& scale) { return {scale.x, 0, 0, scale.y, 0, 0}; }
    // Counter-clockwise in a y-up space.
    static UiMatrix Rotation(double degrees) {
        const double radians = degrees * 3.14159265358979323846 / 180.0;
        const double cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }

    UiMatrix operator*(const UiMatrix& inner) const {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }

    Vector2 Apply(const Vector2& p) const {
        return {static_cast<float>(a * p.x + c * p.y + tx), static_cast<float>(b * p.x + d * p.y + ty)};
    }

    double Determinant() const { return a * d - b * c; }

    // nullopt when the map collapses the plane (a zero scale).
    std::optional<UiMatrix> Inverse() const {
        const double det = Determinant();
        if (std::abs(det) < 1e-12) return std::nullopt;
        UiMatrix inv{d / det, -b / det, -c / det, a / det, 0, 0};
        inv.tx = -(inv.a * tx + inv.c * ty);
        inv.ty = -(inv.b * tx + inv.d * ty);
        return inv;
    }
};

}  // namespace engine
