#pragma once
// One finger on the screen as seen in the current frame. Positions are screen pixels from the
// bottom-left corner, y up; deltaPosition is the movement since the previous frame.
//   Began       the frame the finger came down
//   Moved       a later frame in which it moved
//   Stationary  a later frame in which it did not move
//   Ended       the frame it was lifted (the touch is gone the frame after)
//   Canceled    the frame the system took it away (focus lost); gone the frame after
// A finger changes phase at most once a frame: a tap that comes down and up between two frames is
// Began in one frame and Ended in the next.
#include "engine/data/EnumInfo.h"
#include "engine/math/Vector2.h"

namespace engine {

ENGINE_ENUM(TouchPhase, Began, Moved, Stationary, Ended, Canceled)

struct Touch {
    // Small and stable while the finger is down: the lowest number not in use when it came down.
    // On a desktop the left mouse button is finger 0.
    int fingerId = 0;
    Vector2 position{};
    Vector2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
