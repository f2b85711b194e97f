/*
 * Opens a desktop window through SDL, gives it a renderer, and turns SDL's window messages into
 * the engine's own events. The constructor builds SDL, window and renderer in that order and the
 * destructor takes them down backwards, since each needs the one before it. SetSize raises nothing
 * itself; listeners hear of a change once SDL's event reaches HandleEvent.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include "engine/base/Errors.h"
#include "engine/render/SdlContext.h"

namespace engine {
namespace {

[[noreturn]] void ThrowNoDisplay() {
    throw InvalidOperationError(std::string("no display is available (SDL: ") + SDL_GetError() +
                                "); run with --headless");
}

}  // namespace

Window::Window(const std::string& title, int width, int height, bool fullscreen) {
    if (width <= 0 || height <= 0) {
        throw ArgumentError("a window needs a positive size, not " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels");
    }
    sdl_ = std::make_unique<SdlContext>(true);
    if (SDL_GetNumVideoDisplays() < 1) ThrowNoDisplay();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) ThrowNoDisplay();
    try {
        renderer_ = Renderer::CreateForWindow(window_);
    } catch (...) {
        // No destructor runs when a constructor throws, and window_ is a raw pointer, so it is
        // freed by hand; sdl_ frees itself.
        SDL_DestroyWindow(window_);
        throw;
    }
    focus_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

Window::~Window() {
    // Left to member destruction, the renderer would outlive the window it draws to.
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

// SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so the test covers the mode SetFullscreen asks
// for.
bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void Window::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw ArgumentError("a window needs a positive size, not " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels");
    }
    SDL_SetWindowSize(window_, width, height);
}

void Window::SetFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::HandleEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_)) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The event's own numbers are in window units; these are output pixels.
            OnSizeChanged.Invoke(Width(), Height());
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            const bool focus = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            // A repeat of the known state is claimed as handled but raises nothing.
            if (focus != focus_) {
                focus_ = focus;
                OnFocusChanged.Invoke(focus_);
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine
