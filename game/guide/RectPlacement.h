#pragma once
// A rectangle's place seen the way the help window and the dictionary describe it: its position
// local to its parent (where its pivot sits relative to the parent's pivot, canvas units) and its
// height, whatever its anchors. The engine lays rectangles out by anchors; these turn the one view
// into the other.
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

class RectPlacement {
public:
    static engine::Vector2 LocalPosition(const engine::RectTransform& rect);
    static void SetLocalPosition(engine::RectTransform& rect, const engine::Vector2& position);
    // Keeps the width; the height in canvas units.
    static void SetHeight(engine::RectTransform& rect, float height);

    RectPlacement() = delete;
};
