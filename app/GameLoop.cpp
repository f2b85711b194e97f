/*
 * Runs a whole session: Run prepares the pack, the window or offscreen renderer, the platform and
 * the sound, then hands them to Play, which builds the world and repeats pace, step, follow. The
 * pacing state pace_ closes the circle: Play notes after a step what the world is doing, and
 * PaceWindowFrame reads it to choose the next wait. Events, the platform, the frame limit and the
 * script end the loop through quit_, signals through a flag of their own. What Run creates
 * outlives Play, whose systems and listeners refer to it.
 */
#include "app/GameLoop.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/ProcessClock.h"
#include "app/common/AllTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/SceneManager.h"
#include "engine/host/EngineSystems.h"
#include "engine/host/FramePacer.h"
#include "engine/math/Random.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/script/ScriptPlayer.h"

namespace {

// A signal handler may do little more than write a flag of this type. The frame loop reads it
// before each round, so a signal takes effect once the current round is over.
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

// The counter's rate is the system's choice: 16,000 ticks at 1,000,000 per second give 0.016 s.
// The difference is unsigned, so to must not lie before from.
double Seconds(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

// Refuses a pack that loaded but left anything in the report, just like one that did not load.
// firstScene is written before the scene is looked up, so the caller may use it only when a pack
// comes back.
std::unique_ptr<engine::ContentPack> GameLoop::LoadPack(std::string& firstScene) const {
    engine::ContentReport report;
    std::unique_ptr<engine::ContentPack> pack = engine::ContentPack::Load(options_.content, report);
    if (!pack || !report.Empty()) {
        std::fprintf(stderr, "crossway: the content pack %s cannot be played; fix these %zu problems:\n%s",
                     options_.content.c_str(), report.Count(), report.Format().c_str());
        return nullptr;
    }
    firstScene = options_.scene.empty() ? pack->FirstScene() : options_.scene;
    if (!pack->FindScene(firstScene)) {
        std::fprintf(stderr, "crossway: the content pack has no scene \"%s\"\n", firstScene.c_str());
        return nullptr;
    }
    return pack;
}

bool GameLoop::PumpEvents(engine::Window& window, engine::EngineSystems& systems, double waitSeconds) {
    SDL_Event event;
    // Sleeps instead of spinning. The cast cuts off the fraction and the 1 makes up for it: 0.0164
    // s becomes 17 ms, and 0.0004 s becomes 1 ms rather than no wait. The event is put back so
    // that the loop below treats it like the others.
    if (waitSeconds > 0 && SDL_WaitEventTimeout(&event, static_cast<int>(waitSeconds * 1000.0) + 1)) {
        SDL_PushEvent(&event);
    }
    bool any = false;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quit_ = true;
        window.HandleEvent(event);
        systems.Input().HandleEvent(event);
        any = true;
    }
    return any;
}

void GameLoop::FollowPlatform(engine::DesktopPlatform& platform, engine::Window* window) {
    if (platform.QuitRequested()) quit_ = true;
    if (window && platform.KeepScreenAwake() != screenKeptAwake_) {
        screenKeptAwake_ = platform.KeepScreenAwake();
        screenKeptAwake_ ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }
    // Asked once per change: a window manager that refuses is not asked again every frame.
    if (window && platform.Fullscreen() != fullscreenAsked_) {
        fullscreenAsked_ = platform.Fullscreen();
        window->SetFullscreen(fullscreenAsked_);
        engine::Log::Info(std::string(window->IsFullscreen() ? "The window fills the screen" : "The window is a window") +
                          (window->IsFullscreen() == fullscreenAsked_ ? "" : ", though the other was asked for"));
    }
}

int GameLoop::Run() {
    RegisterAllTypes();
    std::string firstScene;
    const std::unique_ptr<engine::ContentPack> pack = LoadPack(firstScene);
    if (!pack) return 1;

    // Ctrl-C and a polite kill end the game through the normal way out, so nothing is lost.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> offscreen;
    try {
        if (options_.headless) {
            offscreen = engine::Renderer::CreateOffscreen(options_.width, options_.height);
        } else {
            window = std::make_unique<engine::Window>("Crossway", options_.width, options_.height, options_.fullscreen);
        }
    } catch (const engine::InvalidOperationError& error) {
        std::fprintf(stderr, "crossway: %s\n", error.what());
        return 3;
    }
    engine::DesktopPlatform platform(options_.dataDir, options_.content);
    engine::Platform::SetCurrent(&platform);
    platform.SetFullscreen(options_.fullscreen);
    // Matches the mode the window was created with, so the first FollowPlatform does not ask for
    // it again.
    fullscreenAsked_ = options_.fullscreen;
    if (options_.seed) engine::Random::InitState(*options_.seed);
    // Headless runs use SDL's dummy sound driver (set by the scripts); without a device the game
    // runs silent with one warning.
    engine::AudioSystem audio;
    audio.SetMuted(options_.mute);
    // Exactly one of window and offscreen exists here, and a null window is how Play knows it runs
    // headless.
    const int status = Play(*pack, firstScene, window ? window->GetRenderer() : *offscreen, window.get(), platform, audio);
    // The platform is a local of this function, so it must stop being the current one before it is
    // destroyed.
    engine::Platform::SetCurrent(nullptr);
    return status;
}

int GameLoop::Play(engine::ContentPack& pack, const std::string& firstScene, engine::Renderer& renderer,
                   engine::Window* window, engine::DesktopPlatform& platform, engine::AudioSystem& audio) {
    // The layouts are landscape: a portrait or narrow window shows them letterboxed.
    renderer.SetLetterboxed(true);
    engine::World world;
    engine::EngineSystems systems(world, &renderer);
    engine::RenderSystem& render = *systems.Render();
    render.SetRedrawEveryFrame(false);
    engine::ScriptPlayer* player = AddScriptPlayer(systems);
    engine::SceneManager::SetPack(&pack);
    engine::SceneManager::Instance().LoadScene(firstScene);
    engine::Log::Info("Playing \"" + firstScene + "\" of " + pack.Name() + " " + pack.Version() +
                      (window ? (renderer.IsSoftware() ? " (software drawing)" : " (hardware drawing)") : " (headless)"));
    pace_.headless = !window;
    screenKeptAwake_ = window && !SDL_IsScreenSaverEnabled();
    if (window) {
        // The listeners capture systems, a local of this function, by reference, so window events
        // may be handled only while Play runs.
        window->OnSizeChanged.AddListener([&](int width, int height) { systems.SetOutputSize(width, height); });
        // Without focus the game pauses and its sound goes quiet, unless it was muted anyway; the
        // platform passes the focus on to the game (a share ends when the player comes back).
        window->OnFocusChanged.AddListener([&](bool hasFocus) {
            pace_.focused = hasFocus;
            platform.NotifyFocusChanged(hasFocus);
            audio.SetMuted(options_.mute || !hasFocus);
        });
    }
    bool sceneLoaded = false;
    bool shownReported = false;
    lastFrame_ = SDL_GetPerformanceCounter();
    while (!quit_ && !stopRequested) {
        const std::optional<double> delta = window ? PaceWindowFrame(*window, systems, player != nullptr)
                                                   : engine::FramePacer::FRAME_SECONDS;
        // Events were handled all the same, so a quit or a returning focus is noticed in the next
        // round.
        if (!delta) continue;  // paused: game time stands still
        const long long drawnBefore = render.FramesDrawn();
        systems.Step(*delta);
        // Zero while something moves: one walk of the routines answers both.
        pace_.untilDue = world.SecondsUntilDue();
        pace_.moving = pace_.untilDue <= 0;
        pace_.ambient = world.Ambient();
        // sceneLoaded still holds the previous round's answer, because it is updated further down.
        // A frame drawn before the scene was first seen active is therefore not reported; the next
        // drawn one is.
        if (sceneLoaded && !shownReported && render.FramesDrawn() > drawnBefore) {
            shownReported = true;
            engine::Log::Info("First frame presented " + std::to_string(MillisecondsSinceProcessStart()) +
                              " ms after the process started");
        }
        sceneLoaded = sceneLoaded || engine::SceneManager::Instance().ActiveSceneName() == firstScene;
        if (options_.frames && engine::Time::FrameCount() >= *options_.frames) quit_ = true;
        FollowPlatform(platform, window);
        if (player && player->Finished()) {
            systems.Step(*delta);  // one more frame writes a screenshot asked for by the last step
            quit_ = true;
        }
        // A headless run with neither a script nor a frame limit has no set end, so it stops after
        // one frame.
        if (!window && !player && !options_.frames) quit_ = true;
    }
    const int status = Report(player);
    engine::SceneManager::SetPack(nullptr);
    return status;
}

std::optional<double> GameLoop::PaceWindowFrame(engine::Window& window, engine::EngineSystems& systems, bool scripted) {
    // WaitSeconds reads this, so it must be fresh before the wait. It is measured again afterwards
    // because waiting and handling events took time.
    pace_.sinceFrame = Seconds(lastFrame_, SDL_GetPerformanceCounter());
    // A script's steps count as input: its play is never taken for a still screen.
    if (PumpEvents(window, systems, engine::FramePacer::WaitSeconds(pace_)) || scripted) pace_.sinceInput = 0;
    const Uint64 now = SDL_GetPerformanceCounter();
    const double delta = Seconds(lastFrame_, now);
    pace_.sinceFrame = delta;
    const engine::FramePacer::Frame frame = engine::FramePacer::Decide(pace_);
    // lastFrame_ moves on only for a stepped frame, so the next sinceFrame is still measured from
    // the last one that was stepped.
    if (!frame.step) return std::nullopt;
    lastFrame_ = now;
    // Input in this round has just set sinceInput to 0, so it then holds this frame's delta alone.
    pace_.sinceInput += delta;
    pace_.sinceDraw += delta;
    if (frame.draw) {
        systems.Render()->RequestRedraw();
        pace_.sinceDraw = 0;
    }
    return delta;
}

engine::ScriptPlayer* GameLoop::AddScriptPlayer(engine::EngineSystems& systems) const {
    if (options_.script.empty()) return nullptr;
    engine::RenderSystem& render = *systems.Render();
    return &systems.Services().AddComponent<engine::ScriptPlayer>(
        engine::Script::Load(options_.script), options_.screenshots, [&render](const std::filesystem::path& file, std::function<void(bool)> done) {
            render.RequestScreenshot(file, std::move(done));
            return true;
        });
}

// A failed script gives 1, a run without a script 0, and the line with the clocks is printed
// either way. A script cut short by the frame limit gives 0 unless it has failed by then.
int GameLoop::Report(const engine::ScriptPlayer* player) const {
    int status = 0;
    if (player && player->Failed()) {
        std::fprintf(stderr, "crossway: %s\n", player->Failure().c_str());
        status = 1;
    } else if (player) {
        std::printf("crossway: script %s: %zu steps done, %zu screenshots in %s\n", options_.script.c_str(),
                    player->StepsDone(), player->Screenshots().size(), options_.screenshots.c_str());
    }
    std::printf("crossway: %lld frames, %.2f s game time, %.2f s real time\n", engine::Time::FrameCount(),
                engine::Time::GameTime(), engine::Time::UnscaledTime());
    return status;
}
