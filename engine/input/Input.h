#pragma once
// What the game reads of the keyboard, mouse and touches in the current frame, from the current
// InputSystem (see there for when state changes). With no InputSystem nothing is pressed and the
// pointer rests at (0, 0). Positions are screen pixels from the bottom-left corner, y up.
// "Down" and "Up" are true only in the frame the press or release arrived.
#include <string>

#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

class Input {
public:
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    // True when any key or mouse button is held.
    static bool AnyKey();

    static Vector2 MousePosition();
    static bool MousePresent();
    // 0 left, 1 right, 2 middle; any other number is never pressed.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MouseScrollDelta();

    static int TouchCount();
    // Throws IndexOutOfRangeError outside 0..TouchCount()-1.
    static Touch GetTouch(int index);

    // Text typed this frame; '\b' stands for a Backspace press and '\n' for a Return press.
    static std::string InputString();
};

}  // namespace engine
