/*
 * Turns a list of points into an open or closed chain for the collider base class. Whether it is
 * closed is not stored but read from the points, and both the check and the build ask IsLoop.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <cmath>
#include <string>

#include "engine/base/Errors.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) { ChangeShape(_points, std::move(points)); }

// Two equal points do not count as a loop, so CheckShape reports them as a segment without length.
bool EdgeCollider2D::IsLoop() const { return _points.size() >= 3 && _points.front() == _points.back(); }

void EdgeCollider2D::CheckShape() const {
    if (_points.size() < 2) {
        throw ArgumentError(Where() + "_points has " + std::to_string(_points.size()) + (_points.size() == 1 ? " point" : " points") +
                            "; an edge collider needs at least 2");
    }
    for (size_t i = 0; i < _points.size(); ++i) {
        if (!std::isfinite(_points[i].x) || !std::isfinite(_points[i].y)) {
            throw ArgumentError(Where() + "_points/" + std::to_string(i) + " is " + _points[i].ToString() + "; it must be a finite point");
        }
        // Only neighbours are compared, so a path may come back to an earlier point.
        if (i > 0 && _points[i] == _points[i - 1]) {
            throw ArgumentError(Where() + "_points/" + std::to_string(i - 1) + " and /" + std::to_string(i) + " are both at " +
                                _points[i].ToString() + "; each segment needs a length");
        }
    }
    // The closing point repeats the first, so A, B, A has only two different places and is
    // refused, while A, B, C, A passes.
    if (IsLoop() && _points.size() < 4) {
        throw ArgumentError(Where() + "_points closes a loop through only " + std::to_string(_points.size() - 1) +
                            " points; a loop needs at least 3");
    }
}

void EdgeCollider2D::BuildShape(ShapeBuilder& builder) const {
    if (IsLoop()) {
        // The repeated last point is dropped because the chain closes itself; kept, it would make
        // a closing segment of length 0.
        builder.AddChain({_points.begin(), _points.end() - 1}, true, "_points");
    } else {
        builder.AddChain(_points, false, "_points");
    }
}

void EdgeCollider2D::Fields(FieldVisitor& visitor) {
    Collider2D::Fields(visitor);
    visitor.Field("_points", _points);
}

}  // namespace engine
