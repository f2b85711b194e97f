#pragma once
// Where a block sits inside a rectangle: the row (upper, middle, lower) and the column (left,
// centre, right). Used for text alignment.
#include "engine/data/EnumInfo.h"

namespace engine {

ENGINE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
            LowerCenter, LowerRight)

// 0 left, 1 centre, 2 right.
inline int AnchorColumn(TextAnchor anchor) { return static_cast<int>(anchor) % 3; }
// 0 upper, 1 middle, 2 lower.
inline int AnchorRow(TextAnchor anchor) { return static_cast<int>(anchor) / 3; }

}  // namespace engine
