#include "app/GameLoop.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <memory>

#include "app/ProcessClock.h"
#include "app/common/AllTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/SceneManager.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/script/ScriptPlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/physics/PhysicsSystem.h"

namespace {

constexpr double HEADLESS_FRAME = 1.0 / 60.0;
constexpr double FRAME_CAP = 1.0 / 60.0;
// After the last input or change of window, frames are drawn for this long; then only on request
// or twice a second, so a screen on which nothing moves costs little.
constexpr double ACTIVE_SECONDS = 2.0;
constexpr double IDLE_REDRAW_SECONDS = 0.5;
constexpr double IDLE_FRAME = 1.0 / 30.0;
constexpr double UNFOCUSED_FRAME = 0.25;

volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

}  // namespace

int GameLoop::Run() {
    RegisterAllTypes();
    engine::ContentReport report;
    const std::unique_ptr<engine::ContentPack> pack = engine::ContentPack::Load(options_.content, report);
    if (!pack || !report.Empty()) {
        std::fprintf(stderr, "crossway: the content pack %s cannot be played; fix these %zu problems:\n%s",
                     options_.content.c_str(), report.Count(), report.Format().c_str());
        return 1;
    }
    const std::string firstScene = options_.scene.empty() ? pack->FirstScene() : options_.scene;
    if (!pack->FindScene(firstScene)) {
        std::fprintf(stderr, "crossway: the content pack has no scene \"%s\"\n", firstScene.c_str());
        return 1;
    }

    // Ctrl-C and a polite kill end the game through the normal way out, so nothing is lost.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> offscreen;
    if (!options_.headless) {
        try {
            window = std::make_unique<engine::Window>("Crossway", options_.width, options_.height, options_.fullscreen);
        } catch (const engine::InvalidOperationError& error) {
            std::fprintf(stderr, "crossway: %s\n", error.what());
            return 3;
        }
    } else {
        offscreen = engine::Renderer::CreateOffscreen(options_.width, options_.height);
    }
    engine::Renderer& renderer = window ? window->GetRenderer() : *offscreen;

    engine::DesktopPlatform platform(options_.dataDir, options_.content);
    engine::Platform::SetCurrent(&platform);
    if (options_.seed) engine::Random::InitState(*options_.seed);

    // Headless runs use SDL's dummy sound driver (set by the scripts); without a device the game
    // runs silent with one warning.
    engine::AudioSystem audio;
    audio.SetMuted(options_.mute);

    int status = 0;
    {
        engine::World world;
        engine::InputSystem input;
        input.Attach(world);
        input.SetScreenSize(renderer.Width(), renderer.Height());
        engine::Canvas::SetScreenSize({static_cast<float>(renderer.Width()), static_cast<float>(renderer.Height())});
        engine::RenderSystem render(world, renderer);
        engine::UiSystem ui(world, render);
        engine::PhysicsSystem physics(world);

        engine::SceneObject& services = world.CreateObject("Engine");
        world.KeepAcrossSceneLoads(services);
        engine::ScriptPlayer* player = nullptr;
        if (!options_.script.empty()) {
            engine::Script script = engine::Script::Load(options_.script);
            player = &services.AddComponent<engine::ScriptPlayer>(
                std::move(script), options_.screenshots, [&render](const std::filesystem::path& file) {
                    render.RequestScreenshot(file);
                    return true;
                });
        }

        engine::SceneManager::SetPack(pack.get());
        engine::SceneManager::Instance().LoadScene(firstScene);
        engine::Log::Info("Playing \"" + firstScene + "\" of " + pack->Name() + " " + pack->Version() +
                          (window ? (renderer.IsSoftware() ? " (software drawing)" : " (hardware drawing)") : " (headless)"));

        bool quit = false;
        bool firstFrameReported = false;
        bool focused = true;
        bool screenKeptAwake = window && !SDL_IsScreenSaverEnabled();
        double activeUntil = ACTIVE_SECONDS;
        double lastDraw = 0;
        Uint64 last = SDL_GetPerformanceCounter();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        if (window) {
            render.SetRedrawEveryFrame(false);
            window->OnSizeChanged.AddListener([&](int width, int height) {
                input.SetScreenSize(width, height);
                engine::Canvas::SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
            });
            // Without focus the game pauses and its sound goes quiet, unless it was muted anyway.
            window->OnFocusChanged.AddListener([&](bool hasFocus) {
                focused = hasFocus;
                audio.SetMuted(options_.mute || !hasFocus);
            });
        }
        while (!quit && !stopRequested) {
            double delta = HEADLESS_FRAME;
            if (window) {
                // Frames are paced to 60 a second (30 while idle, 4 without focus), waiting for input
                // rather than spinning; an event ends the wait at once.
                const bool idle = engine::Time::UnscaledTime() >= activeUntil;
                const double frameTime = !focused ? UNFOCUSED_FRAME : idle ? IDLE_FRAME : FRAME_CAP;
                double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
                SDL_Event event;
                if (elapsed < frameTime && SDL_WaitEventTimeout(&event, static_cast<int>((frameTime - elapsed) * 1000.0) + 1)) {
                    SDL_PushEvent(&event);
                }
                bool anyEvent = false;
                while (SDL_PollEvent(&event)) {
                    if (event.type == SDL_QUIT) quit = true;
                    window->HandleEvent(event);
                    input.HandleEvent(event);
                    anyEvent = true;
                }
                const Uint64 now = SDL_GetPerformanceCounter();
                delta = static_cast<double>(now - last) / frequency;
                last = now;
                if (!focused) continue;  // paused: game time stands still
                const double clock = engine::Time::UnscaledTime() + delta;
                if (anyEvent || player) activeUntil = clock + ACTIVE_SECONDS;
                if (clock < activeUntil || clock - lastDraw >= IDLE_REDRAW_SECONDS) {
                    render.RequestRedraw();
                    lastDraw = clock;
                }
            }
            world.Step(delta);
            // Scenes may bring their own event system (one that persists across loads); the
            // program adds one only when the first frame has none.
            if (engine::Time::FrameCount() == 1 && !engine::EventSystem::CurrentOrNull()) {
                services.AddComponent<engine::EventSystem>();
            }
            if (!firstFrameReported && render.FramesDrawn() > 0) {
                firstFrameReported = true;
                engine::Log::Info("First frame presented " + std::to_string(MillisecondsSinceProcessStart()) +
                                  " ms after the process started");
            }
            if (options_.frames && engine::Time::FrameCount() >= *options_.frames) quit = true;
            if (platform.QuitRequested()) quit = true;
            if (window && platform.KeepScreenAwake() != screenKeptAwake) {
                screenKeptAwake = platform.KeepScreenAwake();
                if (screenKeptAwake) {
                    SDL_DisableScreenSaver();
                } else {
                    SDL_EnableScreenSaver();
                }
            }
            if (player && player->Finished()) {
                // One more frame writes a screenshot asked for by the last step.
                world.Step(delta);
                quit = true;
            }
            if (!window && !player && !options_.frames) quit = true;
        }
        if (player && player->Failed()) {
            std::fprintf(stderr, "crossway: %s\n", player->Failure().c_str());
            status = 1;
        } else if (player) {
            std::printf("crossway: script %s: %zu steps done, %zu screenshots in %s\n", options_.script.c_str(),
                        player->StepsDone(), player->Screenshots().size(), options_.screenshots.c_str());
        }
        std::printf("crossway: %lld frames, %.2f s game time, %.2f s real time\n", engine::Time::FrameCount(),
                    engine::Time::GameTime(), engine::Time::UnscaledTime());
        engine::SceneManager::SetPack(nullptr);
    }
    engine::Platform::SetCurrent(nullptr);
    return status;
}
