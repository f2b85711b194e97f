#pragma once
// Insets from the four edges of a rectangle, in canvas units.
#include "engine/data/FieldVisitor.h"

namespace engine {

struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }

    void Fields(FieldVisitor& visitor) {
        visitor.Field("left", left);
        visitor.Field("right", right);
        visitor.Field("top", top);
        visitor.Field("bottom", bottom);
    }
};

}  // namespace engine
