#pragma once
// Plays a content pack: loads and checks it, makes the world with its systems, loads the first
// scene and runs frames until the window closes, the frame limit is reached or the script ends.
// Windowed, frames follow real time as engine::FramePacer decides (the game pauses and its sound
// is muted while the window has no focus); headless, frames step by a fixed 1/60 s and are drawn
// only for screenshots.
#include <memory>
#include <string>

#include "app/Options.h"

namespace engine {
class ContentPack;
class DesktopPlatform;
class EngineSystems;
class ScriptPlayer;
class Window;
}  // namespace engine

class GameLoop {
public:
    explicit GameLoop(Options options) : options_(std::move(options)) {}
    // The process exit status: 0 done, 1 broken pack or failed script, 3 no display.
    int Run();

private:
    // The checked pack and the scene to start with; null (the problems printed) when it cannot play.
    std::unique_ptr<engine::ContentPack> LoadPack(std::string& firstScene) const;
    engine::ScriptPlayer* AddScriptPlayer(engine::EngineSystems& systems) const;
    // Waits up to waitSeconds for the first event, then hands every waiting one on; true if any came.
    bool PumpEvents(engine::Window& window, engine::EngineSystems& systems, double waitSeconds);
    // Quits and keeps the screen awake as the game asked the platform to.
    void FollowPlatform(engine::DesktopPlatform& platform, engine::Window* window);
    // Prints the script's outcome and the clocks; the exit status.
    int Report(const engine::ScriptPlayer* player) const;

    Options options_;
    bool quit_ = false;
    bool screenKeptAwake_ = false;
};
