/*
 * Answers each query by asking the current InputSystem at the moment of the call and keeps no
 * state of its own. Each query except GetTouch falls back to false, zero or an empty string when
 * there is no system, so callers need no check of their own.
 */
#include "engine/input/Input.h"

#include "engine/base/Errors.h"
#include "engine/input/InputSystem.h"

namespace engine {

bool Input::GetKeyDown(Key key) {
    const InputSystem* system = InputSystem::CurrentOrNull();
    return system && system->KeyDown(key);
}

bool Input::GetKey(Key key) {
    const InputSystem* system = InputSystem::CurrentOrNull();
    return system && system->KeyHeld(key);
}

bool Input::GetKeyUp(Key key) {
    const InputSystem* system = InputSystem::CurrentOrNull();
    return system && system->KeyUp(key);
}

bool Input::AnyKey() {
    const InputSystem* system = InputSystem::CurrentOrNull();
    if (!system) return false;
    // Counts from 1, so the key with value 0 is not asked about; COUNT is the end and is not a key
    // itself.
    for (int key = 1; key < static_cast<int>(Key::COUNT); ++key) {
        if (system->KeyHeld(static_cast<Key>(key))) return true;
    }
    for (int button = 0; button < InputSystem::MOUSE_BUTTON_COUNT; ++button) {
        if (system->MouseHeld(button)) return true;
    }
    return false;
}

Vector2 Input::MousePosition() {
    const InputSystem* system = InputSystem::CurrentOrNull();
    return system ? system->MousePosition() : Vector2::zero;
}

bool Input::MousePresent() {
    const InputSystem* system = InputSystem::CurrentOrNull();
    return system && system->MousePresent();
}

bool Input::GetMouseButtonDown(int button) {
    const InputSystem* system = InputSystem::CurrentOrNull();
    return system && system->MouseDown(button);
}

bool Input::GetMouseButton(int button) {
    const InputSystem* system = InputSystem::CurrentOrNull();
    return system && system->MouseHeld(button);
}

bool Input::GetMouseButtonUp(int button) {
    const InputSystem* system = InputSystem::CurrentOrNull();
    return system && system->MouseUp(button);
}

Vector2 Input::MouseScrollDelta() {
    const InputSystem* system = InputSystem::CurrentOrNull();
    return system ? system->MouseScrollDelta() : Vector2::zero;
}

int Input::TouchCount() {
    const InputSystem* system = InputSystem::CurrentOrNull();
    return system ? static_cast<int>(system->Touches().size()) : 0;
}

// Without an InputSystem the count is 0, so every index throws here and Current() below is reached
// only when a system exists. With two touches, 0 and 1 pass and 2 throws. An index belongs to this
// frame's list and is not a fingerId.
Touch Input::GetTouch(int index) {
    const int count = TouchCount();
    if (index < 0 || index >= count) {
        throw IndexOutOfRangeError("touch " + std::to_string(index) + " does not exist; there are " +
                                   std::to_string(count) + " this frame (check Input::TouchCount first)");
    }
    return InputSystem::Current().Touches()[static_cast<size_t>(index)];
}

std::string Input::InputString() {
    const InputSystem* system = InputSystem::CurrentOrNull();
    return system ? system->InputString() : std::string();
}

}  // namespace engine
