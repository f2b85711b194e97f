/*
 * Validates a polygon's outline and passes it on to Box2D through the shape builder. SetPoints
 * sends a new list through the base class's ChangeShape, CheckShape throws an ArgumentError naming
 * the offending field or point, and BuildShape adds the points as they stand.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>
#include <string>

#include "engine/base/Errors.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) { ChangeShape(_points, std::move(points)); }

void PolygonCollider2D::CheckShape() const {
    if (_points.size() < MIN_POINTS || _points.size() > MAX_POINTS) {
        throw ArgumentError(Where() + "_points has " + std::to_string(_points.size()) + " points; a polygon collider takes " +
                            std::to_string(MIN_POINTS) + " to " + std::to_string(MAX_POINTS) +
                            " (use several colliders for a larger outline)");
    }
    // NaN compares false with everything, so non-finite points are refused before the convexity
    // test, whose answer would mean nothing for them.
    for (size_t i = 0; i < _points.size(); ++i) {
        if (!std::isfinite(_points[i].x) || !std::isfinite(_points[i].y)) {
            throw ArgumentError(Where() + "_points/" + std::to_string(i) + " is " + _points[i].ToString() + "; it must be a finite point");
        }
    }
    // An empty string means the outline is usable; other text completes the sentence "the shape
    // ...".
    if (const std::string problem = ConvexityProblem(_points, 0); !problem.empty()) {
        throw ArgumentError(Where() + "_points: the shape " + problem +
                            "; a polygon collider must be convex (split a concave outline into several colliders)");
    }
}

void PolygonCollider2D::BuildShape(ShapeBuilder& builder) const { builder.AddPolygon(_points, "_points"); }

void PolygonCollider2D::Fields(FieldVisitor& visitor) {
    Collider2D::Fields(visitor);
    visitor.Field("_points", _points);
}

}  // namespace engine
