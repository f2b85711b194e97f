#pragma once
// The desktop window the game draws into: resizable, optionally fullscreen (at the desktop's
// resolution), with its own Renderer. Sizes are output pixels. The program passes every SDL event
// to HandleEvent (alongside the input system); size and focus changes are reported from there.
// Headless runs make no window and draw with Renderer::CreateOffscreen instead.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/render/Renderer.h"

union SDL_Event;

namespace engine {

class SdlContext;

class Window {
public:
    // Throws InvalidOperationError "no display is available (SDL: ...); run with --headless" when SDL
    // cannot open a window, and ArgumentError for a size that is not positive.
    Window(const std::string& title, int width, int height, bool fullscreen = false);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Renderer& GetRenderer() { return *renderer_; }
    // The window's output size in pixels, bars included.
    int Width() const { return renderer_->OutputWidth(); }
    int Height() const { return renderer_->OutputHeight(); }
    bool HasFocus() const { return focus_; }
    bool IsFullscreen() const;

    void SetTitle(const std::string& title);
    // Asks for a new client size; the change is reported through HandleEvent like a user's resize.
    void SetSize(int width, int height);
    void SetFullscreen(bool fullscreen);

    // Picks out this window's size and focus events; returns whether the event was one of them.
    bool HandleEvent(const SDL_Event& event);
    // Raised from HandleEvent with the new output size in pixels.
    Event<int, int> OnSizeChanged;
    // Raised from HandleEvent with the new focus state.
    Event<bool> OnFocusChanged;

    SDL_Window* Handle() const { return window_; }

private:
    std::unique_ptr<SdlContext> sdl_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool focus_ = false;
};

}  // namespace engine
