/*
 * Turns SDL events and injected input into the key, mouse, text and touch state of one frame.
 * HandleEvent and the Inject methods only queue raw events in pending_; BeginFrame later applies
 * them in order, so what the game reads stays fixed between two frames. Touches take a second
 * queue, pendingTouches_, which lets each finger begin or end at most once per frame and holds the
 * rest back. The mouse's left button is fed through that queue as a touch too.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/Errors.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/Utf8.h"

namespace engine {
namespace {

// The single instance, set by the constructor and cleared by the destructor.
InputSystem* current = nullptr;

// Letters and digits are mapped by offset, so Key must list A to Z and Alpha0 to Alpha9 without
// gaps: SDLK_c is 2 past SDLK_a and becomes Key::A + 2. Codes with no match give Key::None, which
// HandleEvent drops.
Key KeyFromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code - SDLK_0));
    switch (code) {
        case SDLK_ESCAPE:
        // The Android back button arrives as this code and acts as Escape.
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        // Shares one state with the main Return key, so releasing either of them releases
        // Key::Return.
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        default: return Key::None;
    }
}

// SDL numbers buttons from 1 (left, middle, right); ours are 0 left, 1 right, 2 middle.
int ButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

InputSystem::InputSystem() {
    // Throws before current is changed, and the destructor does not run for an object whose
    // constructor threw, so the first instance stays current.
    if (current) throw InvalidOperationError("an InputSystem exists already; make one for the program and share it");
    current = this;
}

InputSystem::~InputSystem() {
    if (textInputActive_) SetTextInputActive(false);
    current = nullptr;
}

InputSystem* InputSystem::CurrentOrNull() { return current; }

InputSystem& InputSystem::Current() {
    if (!current) throw InvalidOperationError("there is no InputSystem; the program or test harness makes one");
    return *current;
}

void InputSystem::Attach(World& world) {
    world.OnInput.AddListener(lifetime_, [this] {
        // The frame's input is applied first, so the EventSystem works on this frame's touches. It
        // is looked up each time because the enabled one can change between frames.
        BeginFrame();
        if (EventSystem* events = EventSystem::CurrentOrNull()) events->Process(*this);
    });
}

Vector2 InputSystem::FromWindow(float x, float y) const { return viewport_.OutputToScreen(x, y); }

size_t InputSystem::Index(Key key) {
    const int index = static_cast<int>(key);
    // Checked here because the result is used directly as an index into keys_.
    if (index < 0 || index >= static_cast<int>(Key::COUNT)) {
        throw ArgumentError("no such key: " + std::to_string(index));
    }
    return static_cast<size_t>(index);
}

void InputSystem::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = KeyFromSdl(event.key.keysym.sym);
            if (key == Key::None) return;
            // Auto-repeat gets its own kind so that a held Backspace or Return keeps adding to the
            // input string without counting as a new press.
            RawKind kind = event.type == SDL_KEYUP ? RawKind::KeyRelease
                                                   : (event.key.repeat ? RawKind::KeyRepeat : RawKind::KeyPress);
            pending_.push_back({.kind = kind, .key = key});
            return;
        }
        case SDL_TEXTINPUT:
            pending_.push_back({.kind = RawKind::Text, .text = event.text.text});
            return;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches and marks them with SDL_TOUCH_MOUSEID.
            // They move the mouse position and set its buttons, but Apply does not let them open a
            // second touch or report a mouse as present.
            pending_.push_back({.kind = RawKind::MouseMove,
                                .fromTouch = event.motion.which == SDL_TOUCH_MOUSEID,
                                .position = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))});
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = ButtonFromSdl(event.button.button);
            if (button < 0) return;
            const bool fromTouch = event.button.which == SDL_TOUCH_MOUSEID;
            const Vector2 at = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            // The position is queued ahead of the button, so the press or release is applied where
            // it happened even if no motion event came first.
            pending_.push_back({.kind = RawKind::MouseMove, .fromTouch = fromTouch, .position = at});
            pending_.push_back({.kind = event.type == SDL_MOUSEBUTTONDOWN ? RawKind::MousePress : RawKind::MouseRelease,
                                .button = button,
                                .fromTouch = fromTouch});
            return;
        }
        case SDL_MOUSEWHEEL: {
            // Undoes the reversed direction SDL reports for flipped scrolling: a flipped preciseY
            // of -1 is stored as 1.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            pending_.push_back({.kind = RawKind::Scroll,
                                .position = Vector2(event.wheel.preciseX * flip, event.wheel.preciseY * flip)});
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window, from the top-left.
            const float outputY = event.tfinger.y * static_cast<float>(viewport_.outputHeight);
            // Scales to output pixels, shifts to the viewport's corner and turns y upward. With a
            // 1000 by 800 output and a viewport at x 100, y 50 and height 700, finger (0.5, 0.25)
            // is output pixel (500, 200) and becomes (400, 550). Nothing is clamped, so a finger
            // left of the viewport gets a negative x.
            const Vector2 at(event.tfinger.x * static_cast<float>(viewport_.outputWidth) - static_cast<float>(viewport_.x),
                             static_cast<float>(viewport_.y + viewport_.height) - outputY);
            const RawKind kind = event.type == SDL_FINGERDOWN   ? RawKind::FingerDown
                                 : event.type == SDL_FINGERUP ? RawKind::FingerUp
                                                              : RawKind::FingerMove;
            pending_.push_back({.kind = kind, .finger = static_cast<std::int64_t>(event.tfinger.fingerId), .position = at});
            return;
        }
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus may not arrive here, which
            // would leave keys held.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pending_.push_back({.kind = RawKind::ReleaseAll});
            return;
        default:
            return;
    }
}

void InputSystem::InjectKey(Key key, bool down) {
    // Called only for its range check, so a bad key throws here and not later inside BeginFrame.
    Index(key);
    if (key == Key::None) throw ArgumentError("Key::None cannot be pressed; inject a real key");
    pending_.push_back({.kind = down ? RawKind::KeyPress : RawKind::KeyRelease, .key = key});
}

void InputSystem::InjectPointer(Vector2 screen, bool down) {
    // Moves first, so the press or release is applied at the given point.
    pending_.push_back({.kind = RawKind::MouseMove, .position = screen});
    pending_.push_back({.kind = down ? RawKind::MousePress : RawKind::MouseRelease, .button = 0});
}

void InputSystem::InjectPointerMove(Vector2 screen) { pending_.push_back({.kind = RawKind::MouseMove, .position = screen}); }

void InputSystem::InjectText(std::string utf8) {
    if (!Utf8::IsValid(utf8)) throw ArgumentError("injected text must be UTF-8; convert it before injecting");
    pending_.push_back({.kind = RawKind::Text, .text = std::move(utf8)});
}

// Queued like other input: events queued earlier are applied before it, and nothing is released
// until the next BeginFrame.
void InputSystem::ReleaseAll() { pending_.push_back({.kind = RawKind::ReleaseAll}); }

void InputSystem::SetTextInputActive(bool active) {
    textInputActive_ = active;
    // The flag is kept even without SDL video, as in a run with no window; only the SDL calls are
    // skipped.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// A second press while held does not set down again. A press and release within one frame leave
// down and up both true and held false, so a quick tap is not lost.
void InputSystem::Press(ButtonState& state) {
    if (state.held) return;
    state.held = true;
    state.down = true;
}

void InputSystem::Release(ButtonState& state) {
    // A release with no press on record, such as a key let go after ReleaseAll, does not report
    // up.
    if (!state.held) return;
    state.held = false;
    state.up = true;
}

// Returns the lowest free id. If a finger holds 0 and an ended touch with id 1 is still shown this
// frame, the result is 2. The loop ends because only finitely many ids are in use.
int InputSystem::FreeFingerId() const {
    // Not in use by a finger that is down, a touch still shown this frame or one waiting to be.
    for (int id = 0;; ++id) {
        const bool used =
            id == mouseFingerId_ ||
            std::any_of(fingerIds_.begin(), fingerIds_.end(), [id](const auto& entry) { return entry.second == id; }) ||
            std::any_of(slots_.begin(), slots_.end(), [id](const TouchSlot& slot) { return slot.touch.fingerId == id; }) ||
            std::any_of(pendingTouches_.begin(), pendingTouches_.end(),
                        [id](const TouchEvent& event) { return event.fingerId == id; });
        if (!used) return id;
    }
}

InputSystem::TouchSlot* InputSystem::FindSlot(int fingerId) {
    for (TouchSlot& slot : slots_) {
        if (slot.touch.fingerId == fingerId) return &slot;
    }
    return nullptr;
}

void InputSystem::BeginFrame() {
    for (ButtonState& key : keys_) key.down = key.up = false;
    for (ButtonState& button : mouse_) button.down = button.up = false;
    scrollDelta_ = Vector2::zero;
    inputString_.clear();
    // Ended touches have been shown for one frame and go now. This must come before
    // ApplyTouchEvents, which ignores a Down whose id still has a slot.
    std::erase_if(slots_, [](const TouchSlot& slot) {
        return slot.touch.phase == TouchPhase::Ended || slot.touch.phase == TouchPhase::Canceled;
    });
    for (TouchSlot& slot : slots_) {
        // The start point for this frame's deltaPosition.
        slot.frameStart = slot.touch.position;
        slot.touch.phase = TouchPhase::Stationary;  // until a move or an end says otherwise
        slot.phaseChanged = false;
    }

    // Takes the whole queue out before applying it; the clear is needed because a moved-from
    // vector has no guaranteed content.
    std::vector<RawEvent> events = std::move(pending_);
    pending_.clear();
    for (const RawEvent& event : events) Apply(event);
    ApplyTouchEvents();

    for (TouchSlot& slot : slots_) {
        Touch& touch = slot.touch;
        // A new touch has no earlier position to measure from, so its delta is zero.
        if (slot.phaseChanged && touch.phase == TouchPhase::Began) {
            touch.deltaPosition = Vector2::zero;
            continue;
        }
        touch.deltaPosition = touch.position - slot.frameStart;
        // Touches that neither began nor ended are judged by net movement: one that moved and came
        // back within the frame counts as Stationary. An ended touch keeps its phase but still
        // gets the delta up to its release point.
        if (!slot.phaseChanged) {
            const bool moved = touch.position.x != slot.frameStart.x || touch.position.y != slot.frameStart.y;
            touch.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
        }
    }
    touches_.clear();
    for (const TouchSlot& slot : slots_) touches_.push_back(slot.touch);
}

void InputSystem::Apply(const RawEvent& event) {
    switch (event.kind) {
        case RawKind::KeyPress:
        case RawKind::KeyRepeat:
            // A repeat skips the press and only adds to the input string below.
            if (event.kind == RawKind::KeyPress) Press(keys_[Index(event.key)]);
            if (event.key == Key::Backspace) inputString_ += '\b';
            if (event.key == Key::Return) inputString_ += '\n';
            return;
        case RawKind::KeyRelease:
            Release(keys_[Index(event.key)]);
            return;
        case RawKind::Text:
            inputString_ += event.text;
            return;
        case RawKind::MouseMove:
            mousePosition_ = event.position;
            if (!event.fromTouch) mousePresent_ = true;
            // While the mouse holds a touch, its moves also move that touch.
            if (mouseFingerId_ >= 0) pendingTouches_.push_back({TouchEventKind::Move, mouseFingerId_, mousePosition_});
            return;
        case RawKind::MousePress:
            Press(mouse_[event.button]);
            if (!event.fromTouch) mousePresent_ = true;
            // Presses that SDL made from a finger are left out, since the finger events already
            // give that touch.
            if (event.button == 0 && !event.fromTouch && mouseFingerId_ < 0) {
                // Touch 0 whenever no finger holds it: a second click waits behind the first one's end.
                const bool fingerHoldsZero = std::any_of(fingerIds_.begin(), fingerIds_.end(),
                                                         [](const auto& entry) { return entry.second == 0; });
                // The mouse takes 0 even while an earlier mouse touch with that id is still
                // ending. If a finger holds 0, it takes another free id so the two are not mixed
                // up.
                mouseFingerId_ = fingerHoldsZero ? FreeFingerId() : 0;
                pendingTouches_.push_back({TouchEventKind::Down, mouseFingerId_, mousePosition_});
            }
            return;
        case RawKind::MouseRelease:
            Release(mouse_[event.button]);
            if (event.button == 0 && !event.fromTouch && mouseFingerId_ >= 0) {
                pendingTouches_.push_back({TouchEventKind::Up, mouseFingerId_, mousePosition_});
                // Cleared at once although the Up is still queued, so a second click in the same
                // frame can queue its own Down.
                mouseFingerId_ = -1;
            }
            return;
        case RawKind::Scroll:
            scrollDelta_ += event.position;
            return;
        case RawKind::FingerDown: {
            // A repeated down for a finger already tracked would give it a second id and leave the
            // first touch without an end.
            if (fingerIds_.contains(event.finger)) return;
            const int id = FreeFingerId();
            fingerIds_[event.finger] = id;
            pendingTouches_.push_back({TouchEventKind::Down, id, event.position});
            return;
        }
        case RawKind::FingerMove:
        case RawKind::FingerUp: {
            const auto found = fingerIds_.find(event.finger);
            // Fingers with no id are ignored, including one that stays on the screen after
            // ReleaseAll, until it goes down again.
            if (found == fingerIds_.end()) return;
            const bool up = event.kind == RawKind::FingerUp;
            pendingTouches_.push_back({up ? TouchEventKind::Up : TouchEventKind::Move, found->second, event.position});
            if (up) fingerIds_.erase(found);
            return;
        }
        case RawKind::ReleaseAll:
            for (ButtonState& key : keys_) Release(key);
            for (ButtonState& button : mouse_) Release(button);
            // The empty position is not used: ApplyTouchEvents leaves a cancelled touch where it
            // last was.
            for (const auto& [finger, id] : fingerIds_) pendingTouches_.push_back({TouchEventKind::Cancel, id, {}});
            if (mouseFingerId_ >= 0) pendingTouches_.push_back({TouchEventKind::Cancel, mouseFingerId_, {}});
            fingerIds_.clear();
            mouseFingerId_ = -1;
            return;
    }
}

// Allows each finger one phase change per frame, so the game sees both the start and the end of a
// quick tap. For Down, Up, Down on id 0 queued together, the first frame shows Began, the second
// Ended and the third Began again; at each step the rest waits.
void InputSystem::ApplyTouchEvents() {
    std::vector<int> blocked;  // fingers whose phase changed in this frame
    std::vector<TouchEvent> waiting;
    for (const TouchEvent& event : pendingTouches_) {
        // Once a finger is blocked, its later events wait too, moves included, so they keep their
        // order.
        if (std::find(blocked.begin(), blocked.end(), event.fingerId) != blocked.end()) {
            waiting.push_back(event);
            continue;
        }
        TouchSlot* slot = FindSlot(event.fingerId);
        switch (event.kind) {
            case TouchEventKind::Down:
                if (slot) continue;
                slots_.push_back({.touch = {.fingerId = event.fingerId, .position = event.position, .phase = TouchPhase::Began},
                                  .frameStart = event.position,
                                  .phaseChanged = true});
                blocked.push_back(event.fingerId);
                continue;
            case TouchEventKind::Move:
                // Several moves in one frame collapse into the last position.
                if (slot) slot->touch.position = event.position;
                continue;
            case TouchEventKind::Up:
            case TouchEventKind::Cancel:
                // An end for a touch that has no slot has nothing to finish and is dropped.
                if (!slot) continue;
                if (event.kind == TouchEventKind::Up) {
                    slot->touch.position = event.position;
                    slot->touch.phase = TouchPhase::Ended;
                } else {
                    slot->touch.phase = TouchPhase::Canceled;
                }
                slot->phaseChanged = true;
                blocked.push_back(event.fingerId);
                continue;
        }
    }
    // Held-back events stay in order at the front of the queue, ahead of what the next frame's
    // Apply calls add.
    pendingTouches_ = std::move(waiting);
}

}  // namespace engine
