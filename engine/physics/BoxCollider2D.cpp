/*
 * Turns a size and an offset into a four-cornered polygon for the collider base class. The setters
 * store a value through ChangeShape, which checks it and rebuilds, and attaching runs the same
 * check again before the polygon is built, so fields filled through the visitor are checked too.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/base/Errors.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) { ChangeShape(_size, size); }
void BoxCollider2D::SetOffset(Vector2 offset) { ChangeShape(_offset, offset); }

void BoxCollider2D::CheckShape() const {
    // Written as !(x > 0) so that NaN, which fails every comparison, is refused too.
    if (!(_size.x > 0) || !(_size.y > 0) || !std::isfinite(_size.x) || !std::isfinite(_size.y)) {
        throw ArgumentError(Where() + "_size is " + _size.ToString() + "; both sides must be above 0");
    }
    if (!std::isfinite(_offset.x) || !std::isfinite(_offset.y)) {
        throw ArgumentError(Where() + "_offset is " + _offset.ToString() + "; it must be a finite point");
    }
}

void BoxCollider2D::BuildShape(ShapeBuilder& builder) const {
    const Vector2 half = _size * 0.5f;
    // Size (2, 1) at offset (0, 0) gives (-1, -0.5), (1, -0.5), (1, 0.5), (-1, 0.5).
    builder.AddPolygon({_offset + Vector2(-half.x, -half.y), _offset + Vector2(half.x, -half.y), _offset + Vector2(half.x, half.y),
                        _offset + Vector2(-half.x, half.y)},
                       "_size");
}

void BoxCollider2D::Fields(FieldVisitor& visitor) {
    Collider2D::Fields(visitor);
    visitor.Field("_size", _size);
    visitor.Field("_offset", _offset);
}

}  // namespace engine
