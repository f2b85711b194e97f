#pragma once
// Line segments through _points (at least 2) in the object's local space, solid from both sides; a
// closed loop when the last point is the first. No area: it adds no mass and nothing is inside it.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& Points() const { return _points; }
    // Throws ArgumentError (and keeps the old points) for fewer than 2 points or a zero-length segment.
    void SetPoints(std::vector<Vector2> points);
    bool IsLoop() const;

    void Fields(FieldVisitor& visitor) override;

protected:
    const char* TypeName() const override { return "EdgeCollider2D"; }
    void CheckShape() const override;
    void BuildShape(ShapeBuilder& builder) const override;

private:
    std::vector<Vector2> _points{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
