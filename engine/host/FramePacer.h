#pragma once
// How the program paces its frames: how long it waits for input before the next frame, whether it
// steps the world and whether it draws. Pure functions of the state the loop gathers, so the rules
// stay in one table-tested place.
//
// Windowed and focused, frames follow real time at up to 60 a second and are drawn while the
// screen is active: input (or a change of window) less than ACTIVE_SECONDS ago, or something that
// moves (an animation, a video, a routine that goes on next frame). A screen whose only motion is
// ambient (see World::NoteAmbientMotion) is stepped and drawn at AMBIENT_FRAME_SECONDS. A still
// screen sleeps until input arrives or a routine's clock wait ends, waking at least every
// STILL_WAKE_SECONDS to step and redraw in case something changed that nobody announced. Without
// focus the game is paused: no steps, no draws, a look at the events four times a second.
// Headless, frames step at once by a fixed 1/60 s and draw only when a screenshot asks for one
// (the render system sees to that).
#include <limits>

namespace engine {

class FramePacer {
public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;
    static constexpr double ACTIVE_SECONDS = 2.0;
    // Below the world's largest frame delta (1/3 s), so game time keeps up with real time.
    static constexpr double STILL_WAKE_SECONDS = 0.25;
    static constexpr double UNFOCUSED_WAKE_SECONDS = 0.25;
    // Gentle endless motion (an idle pose breathing, clouds floating) is drawn at 20 frames a second.
    static constexpr double AMBIENT_FRAME_SECONDS = 1.0 / 20.0;

    struct State {
        bool headless = false;
        bool focused = true;
        bool moving = false;       // the last frame had something moving
        bool ambient = false;      // the last frame had gentle endless motion
        double sinceFrame = 0;     // real seconds since the last frame was stepped
        double sinceInput = std::numeric_limits<double>::infinity();  // since the last input or window change
        double sinceDraw = std::numeric_limits<double>::infinity();   // since the last drawn frame
        double untilDue = std::numeric_limits<double>::infinity();    // until a routine goes on by itself
    };
    struct Frame {
        bool step = true;
        bool draw = false;
    };

    // Real seconds to wait for input before the next frame; an event ends the wait early.
    static double WaitSeconds(const State& state);
    // What to do once the wait is over and the events are handled.
    static Frame Decide(const State& state);
    static bool Active(const State& state) { return state.moving || state.sinceInput < ACTIVE_SECONDS; }
};

}  // namespace engine
