#pragma once
// Plays a content pack: loads and checks it, makes the world with its input, drawing and UI, loads
// the first scene and runs frames until the window closes, the frame limit is reached or the
// script ends. Windowed, frames follow real time (vsync, else a 60 fps cap), the game pauses while
// the window has no focus (and its sound is muted), and a screen with nothing new to show is
// redrawn only now and then.
// Headless, frames step by a fixed 1/60 s and draw offscreen.
#include "app/Options.h"

class GameLoop {
public:
    explicit GameLoop(Options options) : options_(std::move(options)) {}
    // The process exit status: 0 done, 1 broken pack or failed script, 3 no display.
    int Run();

private:
    Options options_;
};
