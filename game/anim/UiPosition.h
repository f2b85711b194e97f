#pragma once
// Where the animation toolkit reads and writes positions. A UI rectangle is placed by its anchored
// position, so its world position is its pivot in screen pixels (z from its transform) and its local
// position is its anchored position; any other transform uses its own position values.
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class UiPosition {
public:
    static engine::Vector3 World(const engine::Transform& transform);
    // Moves a rectangle's anchored position so its pivot lands on the screen point; a canvas's own
    // rectangle, and one whose parent collapses the plane (a zero scale), keep their place.
    static void SetWorld(engine::Transform& transform, const engine::Vector3& position);
    static engine::Vector3 Local(const engine::Transform& transform);
    static void SetLocal(engine::Transform& transform, const engine::Vector3& position);

    UiPosition() = delete;
};
