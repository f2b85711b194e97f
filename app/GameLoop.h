#pragma once
// Plays a content pack: loads and checks it, makes the world with its systems, loads the first
// scene and runs frames until the window closes, the frame limit is reached or the script ends.
// Windowed, frames follow real time as engine::FramePacer decides (the game pauses and its sound
// is muted while the window has no focus); headless, frames step by a fixed 1/60 s and are drawn
// only for screenshots.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/host/FramePacer.h"

namespace engine {
class AudioSystem;
class ContentPack;
class DesktopPlatform;
class EngineSystems;
class Renderer;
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
    // Runs the world on the pack until the window closes, the frame limit is reached or the script
    // ends; the exit status.
    int Play(engine::ContentPack& pack, const std::string& firstScene, engine::Renderer& renderer, engine::Window* window,
             engine::DesktopPlatform& platform, engine::AudioSystem& audio);
    // Waits for the window's next frame as the pacer decides and hands the events on: the frame's
    // real delta in seconds, or nullopt when the game is paused and steps no frame.
    std::optional<double> PaceWindowFrame(engine::Window& window, engine::EngineSystems& systems, bool scripted);
    engine::ScriptPlayer* AddScriptPlayer(engine::EngineSystems& systems) const;
    // Waits up to waitSeconds for the first event, then hands every waiting one on; true if any came.
    bool PumpEvents(engine::Window& window, engine::EngineSystems& systems, double waitSeconds);
    // Quits and keeps the screen awake as the game asked the platform to.
    void FollowPlatform(engine::DesktopPlatform& platform, engine::Window* window);
    // Prints the script's outcome and the clocks; the exit status.
    int Report(const engine::ScriptPlayer* player) const;

    Options options_;
    engine::FramePacer::State pace_;
    std::uint64_t lastFrame_ = 0;  // performance counter at the last stepped frame
    bool quit_ = false;
    bool screenKeptAwake_ = false;
    bool fullscreenAsked_ = false;
};
