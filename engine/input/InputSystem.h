#pragma once
// The input devices' state for the frame loop. The program passes every SDL event to HandleEvent;
// scripted play and tests use the Inject functions instead. Events wait in arrival order until
// BeginFrame, which the world's input hook calls first in each frame (Attach): only then do they
// show through Input, so everything the game reads stays the same for a whole frame.
//
// Screen positions are pixels of the viewport given to SetViewport (the renderer's, see Viewport)
// from its bottom-left corner, y up. SDL's top-left window positions are moved and flipped into it;
// a pointer over a letterbox bar lies outside 0..ScreenSize(). On a high-DPI window give the
// viewport in the units SDL reports the mouse in.
//
// One instance at a time: it becomes Input's source when made and stops being it when destroyed.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/render/Viewport.h"

union SDL_Event;

namespace engine {

class World;

class InputSystem {
public:
    static constexpr int MOUSE_BUTTON_COUNT = 3;  // 0 left, 1 right, 2 middle

    // Throws InvalidOperationError when another one exists.
    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* CurrentOrNull();
    // Throws InvalidOperationError when there is none.
    static InputSystem& Current();

    // From now on the world's input hook runs BeginFrame and then the current EventSystem. The hook
    // is dropped when this object is destroyed, whichever of the two goes first.
    void Attach(World& world);

    void SetViewport(const Viewport& viewport) { viewport_ = viewport; }
    const Viewport& GetViewport() const { return viewport_; }
    // The viewport's size.
    Vector2 ScreenSize() const { return viewport_.Size(); }

    // Keyboard, text, mouse, finger and window-focus events; others are ignored.
    void HandleEvent(const SDL_Event& event);
    // Applies the events that arrived since the last call: this frame's down/up flags, the text typed,
    // and each touch's phase. A finger's events after its phase changed wait for the next frame.
    void BeginFrame();

    void InjectKey(Key key, bool down);
    // The left mouse button (and so touch 0) at a screen point, moving the mouse there first.
    void InjectPointer(Vector2 screen, bool down);
    void InjectPointerMove(Vector2 screen);
    void InjectText(std::string utf8);
    // Releases every key and button and cancels every touch, as when the window loses focus.
    void ReleaseAll();

    // Starts or stops SDL's text input (the on-screen keyboard on phones); only the state is kept
    // when SDL video is not running.
    void SetTextInputActive(bool active);
    bool TextInputActive() const { return textInputActive_; }

    // --- This frame's state, as Input reports it ---
    bool KeyHeld(Key key) const { return keys_[Index(key)].held; }
    bool KeyDown(Key key) const { return keys_[Index(key)].down; }
    bool KeyUp(Key key) const { return keys_[Index(key)].up; }
    Vector2 MousePosition() const { return mousePosition_; }
    // Whether a real mouse (not one SDL derives from touches) or an injected pointer was seen.
    bool MousePresent() const { return mousePresent_; }
    bool MouseHeld(int button) const { return ValidButton(button) && mouse_[button].held; }
    bool MouseDown(int button) const { return ValidButton(button) && mouse_[button].down; }
    bool MouseUp(int button) const { return ValidButton(button) && mouse_[button].up; }
    // Wheel steps this frame; y positive away from the user.
    Vector2 MouseScrollDelta() const { return scrollDelta_; }
    // Touches in the order their fingers came down.
    const std::vector<Touch>& Touches() const { return touches_; }
    // Text typed this frame, with '\b' for each Backspace press and '\n' for each Return press in the
    // order they came (key repeats included).
    const std::string& InputString() const { return inputString_; }

private:
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    enum class RawKind {
        KeyPress,
        KeyRepeat,
        KeyRelease,
        MouseMove,
        MousePress,
        MouseRelease,
        Scroll,
        Text,
        FingerDown,
        FingerMove,
        FingerUp,
        ReleaseAll
    };
    struct RawEvent {
        RawKind kind;
        Key key = Key::None;
        int button = 0;
        bool fromTouch = false;  // a mouse event SDL made from a finger
        std::int64_t finger = 0;
        Vector2 position{};
        std::string text{};
    };
    enum class TouchEventKind { Down, Move, Up, Cancel };
    struct TouchEvent {
        TouchEventKind kind;
        int fingerId;
        Vector2 position;
    };
    struct TouchSlot {
        Touch touch;
        Vector2 frameStart;          // its position when this frame began
        bool phaseChanged = false;  // began, ended or was cancelled in this frame
    };

    static size_t Index(Key key);
    static bool ValidButton(int button) { return button >= 0 && button < MOUSE_BUTTON_COUNT; }
    void Apply(const RawEvent& event);
    void ApplyTouchEvents();
    static void Press(ButtonState& state);
    static void Release(ButtonState& state);
    int FreeFingerId() const;
    TouchSlot* FindSlot(int fingerId);
    Vector2 FromWindow(float x, float y) const;

    std::array<ButtonState, static_cast<size_t>(Key::COUNT)> keys_{};
    std::array<ButtonState, MOUSE_BUTTON_COUNT> mouse_{};
    Vector2 mousePosition_;
    bool mousePresent_ = false;
    int mouseFingerId_ = -1;  // the touch the left button makes while held, else -1
    Vector2 scrollDelta_;
    std::vector<TouchSlot> slots_;
    std::vector<Touch> touches_;             // slots_' touches, as last published
    std::map<std::int64_t, int> fingerIds_;  // SDL finger -> our fingerId, while it is down
    std::vector<RawEvent> pending_;
    std::vector<TouchEvent> pendingTouches_;
    std::string inputString_;
    Viewport viewport_;
    bool textInputActive_ = false;
    Object lifetime_;  // binds the world hook to this object's life
};

}  // namespace engine
