#pragma once
// A circle collider: _radius (world units before the object's scale; the larger scale factor
// applies) centred at _offset in the object's local space. The radius must be above 0.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return _radius; }
    // Throws ArgumentError for a radius that is not above 0.
    void SetRadius(float radius);
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);

    void Fields(FieldVisitor& visitor) override;

protected:
    const char* TypeName() const override { return "CircleCollider2D"; }
    void CheckShape() const override;
    void BuildShape(ShapeBuilder& builder) const override;

private:
    float _radius = 0.5f;
    Vector2 _offset{0, 0};
};

}  // namespace engine
