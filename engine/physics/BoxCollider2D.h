#pragma once
// A rectangle collider: _size (world units before the object's scale) centred at _offset in the
// object's local space, turned with the object. Both sides must be above 0.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 Size() const { return _size; }
    // Throws ArgumentError for a side that is not above 0.
    void SetSize(Vector2 size);
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);

    void Fields(FieldVisitor& visitor) override;

protected:
    const char* TypeName() const override { return "BoxCollider2D"; }
    void CheckShape() const override;
    void BuildShape(ShapeBuilder& builder) const override;

private:
    Vector2 _size{1, 1};
    Vector2 _offset{0, 0};
};

}  // namespace engine
