#pragma once
// A convex polygon collider: 3 to 8 _points in the object's local space, either winding. Concave or
// self-crossing outlines and three points in a line are refused: split such a shape into several.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    static constexpr size_t MIN_POINTS = 3;
    static constexpr size_t MAX_POINTS = 8;

    const std::vector<Vector2>& Points() const { return _points; }
    // Throws ArgumentError (and keeps the old points) for an outline it cannot use.
    void SetPoints(std::vector<Vector2> points);

    void Fields(FieldVisitor& visitor) override;

protected:
    const char* TypeName() const override { return "PolygonCollider2D"; }
    void CheckShape() const override;
    void BuildShape(ShapeBuilder& builder) const override;

private:
    std::vector<Vector2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
