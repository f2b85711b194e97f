/*
 * Describes a circle by radius and offset to the collider base class, which scales it and puts it
 * into the simulation. A new value is stored, checked and then built, and the old one returns if
 * either step throws.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>
#include <sstream>
#include <string>

#include "engine/base/Errors.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) { ChangeShape(_radius, radius); }
void CircleCollider2D::SetOffset(Vector2 offset) { ChangeShape(_offset, offset); }

void CircleCollider2D::CheckShape() const {
    // NaN fails the first test; infinity passes it and is caught by the second.
    if (!(_radius > 0) || !std::isfinite(_radius)) {
        std::ostringstream radius;
        radius << _radius;
        throw ArgumentError(Where() + "_radius is " + radius.str() + "; it must be above 0");
    }
    if (!std::isfinite(_offset.x) || !std::isfinite(_offset.y)) {
        throw ArgumentError(Where() + "_offset is " + _offset.ToString() + "; it must be a finite point");
    }
}

// The radius is passed unscaled because AddCircle applies the scale itself.
void CircleCollider2D::BuildShape(ShapeBuilder& builder) const { builder.AddCircle(_offset, _radius, "_radius"); }

void CircleCollider2D::Fields(FieldVisitor& visitor) {
    Collider2D::Fields(visitor);
    visitor.Field("_radius", _radius);
    visitor.Field("_offset", _offset);
}

}  // namespace engine
