/*
 * Checks how key, pointer, finger and text events turn into the per-frame state that game code
 * polls. Input enters either through the Inject calls or as SDL events passed to HandleEvent, and
 * becomes visible when the next frame begins. The first two tests step a headless world and read
 * the static Input functions, as behaviours do; the later ones call BeginFrame by hand and read
 * the InputSystem itself. Since one InputSystem may exist at a time, each test makes its own and
 * lets it die at the end of its scope.
 */
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/HeadlessRunner.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Records what Update saw of one key, so the test sees input as behaviours do.
class KeyProbe : public Behaviour {
public:
    explicit KeyProbe(Key key) : key_(key) {}
    // Holds one entry per Update, so an index is the number of frames since the probe started
    // running.
    std::vector<std::string> seen;

protected:
    void Update() override {
        // The words go in a fixed order, down, held, up, so that the test can compare whole
        // strings.
        std::string frame;
        if (Input::GetKeyDown(key_)) frame += "down ";
        if (Input::GetKey(key_)) frame += "held ";
        if (Input::GetKeyUp(key_)) frame += "up ";
        // Each word brings a trailing space, which is cut here: "down held " becomes "down held".
        // A quiet frame still adds "-", otherwise later frames would shift to the wrong index.
        seen.push_back(frame.empty() ? "-" : frame.substr(0, frame.size() - 1));
    }

private:
    Key key_;
};

// Member order matters: input is declared after runner, so it is destroyed first, while the world
// it was attached to still exists.
struct Attached {
    HeadlessRunner runner;
    InputSystem input;
    Attached() { input.Attach(runner.GetWorld()); }
};

TEST(InputSystemTest, PressesShowFromTheFrameTheyArriveAndDownAndUpLastOneFrame) {
    Attached world;
    auto& probe = world.runner.CreateWith<KeyProbe>("probe", Key::Space);
    // This frame has no input yet and gives the first "-".
    world.runner.Step();
    world.input.InjectKey(Key::Space, true);
    // Two frames after one press: the first reads "down held", the second only "held", because the
    // down edge lasts a single frame.
    world.runner.Step(2);
    world.input.InjectKey(Key::Space, false);
    // The release frame reads "up" without "held", and the frame after it is quiet again.
    world.runner.Step(2);
    // A tap that goes down and up between two frames is still seen, as both in one frame.
    world.input.InjectKey(Key::Space, true);
    world.input.InjectKey(Key::Space, false);
    world.runner.Step();
    EXPECT_THAT(probe.seen, ElementsAre("-", "down held", "held", "up", "-", "down up"));
    // A key that got no event reads as not pressed.
    EXPECT_FALSE(Input::GetKey(Key::Return));
}

TEST(InputSystemTest, TheLeftMouseButtonIsTouchZeroWithPhasesFrameByFrame) {
    Attached world;
    struct Frame {
        std::vector<Vector2> moves;
        int press;  // 1 down, -1 up, 0 nothing
        TouchPhase phase;
        Vector2 position;
        Vector2 delta;
    };
    // The delta is measured from the position in the previous frame, not from the last move. The
    // third row moves twice, and (16, 23) - (10, 20) gives (6, 3). The fourth row moves to where
    // the pointer already is, which counts as Stationary.
    const Frame frames[] = {
        {{{10, 20}}, 1, TouchPhase::Began, {10, 20}, {0, 0}},
        {{}, 0, TouchPhase::Stationary, {10, 20}, {0, 0}},
        {{{14, 20}, {16, 23}}, 0, TouchPhase::Moved, {16, 23}, {6, 3}},
        {{{16, 23}}, 0, TouchPhase::Stationary, {16, 23}, {0, 0}},
        {{{20, 23}}, -1, TouchPhase::Ended, {20, 23}, {4, 0}},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        const Frame& frame = frames[i];
        for (Vector2 move : frame.moves) world.input.InjectPointerMove(move);
        // The press happens at the row's last move, so a row with a press needs at least one move:
        // back() on an empty vector is undefined.
        if (frame.press != 0) world.input.InjectPointer(frame.moves.back(), frame.press > 0);
        world.runner.Step();
        SCOPED_TRACE("frame " + std::to_string(i));
        // ASSERT rather than EXPECT, because GetTouch(0) below throws when there is no touch.
        ASSERT_EQ(Input::TouchCount(), 1);
        const Touch touch = Input::GetTouch(0);
        EXPECT_EQ(touch.fingerId, 0);
        EXPECT_EQ(touch.phase, frame.phase);
        EXPECT_EQ(touch.position, frame.position);
        EXPECT_EQ(touch.deltaPosition, frame.delta);
        EXPECT_EQ(Input::GetMouseButtonDown(0), frame.press > 0);
        EXPECT_EQ(Input::GetMouseButtonUp(0), frame.press < 0);
    }
    // An ended touch is reported for exactly one frame. After that the list is empty and index 0
    // is out of range.
    world.runner.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), IndexOutOfRangeError);
}

TEST(InputSystemTest, AQuickTapIsBeganInOneFrameAndEndedInTheNext) {
    InputSystem input;
    // All four pointer events arrive before the first BeginFrame, so the system has to spread them
    // over frames to keep every phase visible.
    input.InjectPointer({5, 5}, true);
    input.InjectPointerMove({9, 5});
    input.InjectPointer({12, 5}, false);
    input.InjectPointer({40, 40}, true);  // the same finger again, one frame later still
    input.BeginFrame();
    // The mouse button shows both edges in this first frame, although the touch made from the same
    // events needs two.
    EXPECT_TRUE(input.MouseDown(0));
    EXPECT_TRUE(input.MouseUp(0));
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
    // The touch begins where the press was; the later move to (9, 5) does not leak into this
    // frame.
    EXPECT_EQ(input.Touches()[0].position, Vector2(5, 5));
    input.BeginFrame();
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input.Touches()[0].position, Vector2(12, 5));
    // The second press waited until the first touch had shown its Ended frame, so the two never
    // overlap in the list.
    input.BeginFrame();
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.Touches()[0].position, Vector2(40, 40));
}

// Builds a left button event in SDL's window coordinates, where y grows downwards. Passing
// SDL_TOUCH_MOUSEID as which marks a mouse event that SDL made up from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    event.button.which = which;
    return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels, so x and y
// here are scaled by the viewport later.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = code;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

TEST(InputSystemTest, SdlPositionsAreFlippedToYUpWithTheScreenHeight) {
    InputSystem input;
    input.SetViewport(Viewport::ForOutput(200, 100));
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 0));
    input.BeginFrame();
    // Pixel rows run from 0 to 99, so SDL row 0 becomes 100 - 1 - 0 = 99.
    EXPECT_EQ(input.MousePosition(), Vector2(5, 99));  // the top row
    EXPECT_TRUE(input.MouseDown(0));
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 5, 99));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 777, 0.25f, 0.75f));
    input.BeginFrame();
    ASSERT_EQ(input.Touches().size(), 2u);
    EXPECT_EQ(input.Touches()[0].position, Vector2(5, 0));  // the bottom row
    // Fractions are scaled first and then flipped: 0.25 * 200 = 50 and (1 - 0.75) * 100 = 25.
    EXPECT_EQ(input.Touches()[1].position, Vector2(50, 25));
    EXPECT_EQ(input.Touches()[1].fingerId, 1);  // 0 was still the mouse's in this frame
}

TEST(InputSystemTest, FingersTakeTheLowestFreeIdAndSdlsMouseFromTouchIsNotASecondTouch) {
    InputSystem input;
    input.SetViewport({100, 100, 0, 0, 100, 100});
    input.HandleEvent(Finger(SDL_FINGERDOWN, 900, 0.1f, 0.1f));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 901, 0.5f, 0.5f));
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    input.BeginFrame();
    ASSERT_EQ(input.Touches().size(), 2u);
    EXPECT_EQ(input.Touches()[0].fingerId, 0);
    EXPECT_EQ(input.Touches()[1].fingerId, 1);
    EXPECT_TRUE(input.MouseHeld(0));
    // The event from SDL_TOUCH_MOUSEID does not count as a real mouse, yet button 0 reads as held
    // while the fingers are down.
    EXPECT_FALSE(input.MousePresent());
    input.HandleEvent(Finger(SDL_FINGERUP, 900, 0.1f, 0.1f));
    // This frame shows the lifted finger and frees id 0. Without it the new finger would arrive
    // while 0 is still in use, as in the test above.
    input.BeginFrame();
    input.HandleEvent(Finger(SDL_FINGERDOWN, 902, 0.9f, 0.9f));
    input.HandleEvent(Finger(SDL_FINGERMOTION, 901, 0.6f, 0.5f));
    input.BeginFrame();
    ASSERT_EQ(input.Touches().size(), 2u);
    // The list keeps the older touch first, so an index into it is not a finger id.
    EXPECT_EQ(input.Touches()[0].fingerId, 1);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
    // From 0.5 to 0.6 of a 100 pixel width is 10 pixels; y did not change.
    EXPECT_EQ(input.Touches()[0].deltaPosition, Vector2(10, 0));
    EXPECT_EQ(input.Touches()[1].fingerId, 0);
    EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Began);
}

TEST(InputSystemTest, TextBackspaceAndReturnKeepTheirOrderInTheInputString) {
    InputSystem input;
    input.InjectText("Am");
    input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
    // A repeated key-down from holding the key adds one more backspace to the text.
    input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, true));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "é");
    input.HandleEvent(text);
    // The keypad's Enter is treated as Return and adds a newline.
    input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER));
    input.BeginFrame();
    EXPECT_EQ(input.InputString(), "Am\b\bé\n");
    EXPECT_TRUE(input.KeyDown(Key::Backspace));
    EXPECT_TRUE(input.KeyDown(Key::Return));
    // Text lasts one frame, but Backspace stays held because no key-up was sent.
    input.BeginFrame();
    EXPECT_EQ(input.InputString(), "");
    EXPECT_TRUE(input.KeyHeld(Key::Backspace));
    EXPECT_FALSE(input.KeyDown(Key::Backspace));
    // 0xC3 opens a two-byte UTF-8 sequence and nothing follows it, so the text is malformed.
    EXPECT_THROW(input.InjectText("\xC3"), ArgumentError);
}

TEST(InputSystemTest, TheBackKeyIsEscapeAndLosingFocusReleasesEverything) {
    InputSystem input;
    input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK));
    input.InjectPointer({3, 3}, true);
    input.BeginFrame();
    EXPECT_TRUE(input.KeyDown(Key::Escape));
    // SDL reports focus loss as a kind of window event, so both type and window.event must be set.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.HandleEvent(focus);
    input.BeginFrame();
    EXPECT_TRUE(input.KeyUp(Key::Escape));
    EXPECT_FALSE(input.KeyHeld(Key::Escape));
    EXPECT_TRUE(input.MouseUp(0));
    ASSERT_EQ(input.Touches().size(), 1u);
    // The touch is Canceled and not Ended, so game code can tell a lost finger from a deliberate
    // release. The key and the mouse button still show a normal up edge.
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Canceled);
    input.BeginFrame();
    EXPECT_TRUE(input.Touches().empty());
}

TEST(InputSystemTest, OneAtATimeAndNothingPressedWithoutOne) {
    {
        // The inner scope destroys this system before the checks at the end, which need none to
        // exist.
        InputSystem input;
        EXPECT_EQ(InputSystem::CurrentOrNull(), &input);
        try {
            InputSystem second;
            // Reached only if the second constructor did not throw.
            FAIL() << "a second InputSystem was allowed";
        } catch (const InvalidOperationError& error) {
            EXPECT_THAT(error.what(), HasSubstr("exists already"));
        }
        EXPECT_THROW(input.InjectKey(Key::None, true), ArgumentError);
    }
    EXPECT_EQ(InputSystem::CurrentOrNull(), nullptr);
    // With no system alive the static functions answer with "nothing pressed" instead of failing.
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::InputString(), "");
}

}  // namespace
}  // namespace engine
