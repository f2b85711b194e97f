/*
 * Opens real SDL windows on the dummy video driver and checks their size, renderer, events and
 * failure without a display. A scoped environment variable picks the driver and must be in place
 * before a window is constructed. Window changes reach the object only when a test passes SDL
 * events to HandleEvent, which updates its state and calls the listeners.
 */
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/base/Errors.h"
#include "engine/base/LogCapture.h"
#include "engine/render/Window.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using rendertest::NearRgba;
using rendertest::PixelAt;
using rendertest::RED;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Sets an environment variable for the test's life.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be valid after the variable changes.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    // Empty means the variable was not set before, and the destructor then removes it instead of
    // leaving an empty value behind.
    std::optional<std::string> old_;
};

// Windows are tested on SDL's dummy video driver, which needs no display.
class WindowTest : public ::testing::Test {
protected:
    // As a fixture member it is set before the test body opens a window and restored after that
    // window, a local of the body, has closed.
    ScopedEnv driver_{"SDL_VIDEODRIVER", "dummy"};
};

SDL_Event WindowEvent(const Window& window, SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window.Handle());
    event.window.event = static_cast<Uint8>(id);
    return event;
}

TEST_F(WindowTest, OpensWithARendererThatDrawsAndSaysWhichItIs) {
    // The capture has to start before the window is made, since the renderer is reported during
    // construction.
    LogCapture log;
    Window window("Crossway test", 320, 240);
    EXPECT_EQ(window.Width(), 320);
    EXPECT_EQ(window.Height(), 240);
    EXPECT_FALSE(window.IsFullscreen());
    Renderer& renderer = window.GetRenderer();
    EXPECT_TRUE(log.Contains(LogLevel::Info, renderer.IsSoftware() ? "software renderer" : "accelerated renderer"));
    renderer.Clear(Color::black);
    renderer.FillRect({10, 10, 20, 20}, Color::red);
    // The pixel is read before Present(), because SDL leaves the back buffer's contents undefined
    // after presenting.
    EXPECT_THAT(PixelAt(renderer, 15, 15), NearRgba(RED, 0));
    renderer.Present();
}

TEST_F(WindowTest, ReportsItsSizeChangesFromSdlEvents) {
    Window window("resize", 320, 240);
    std::vector<std::pair<int, int>> sizes;
    window.OnSizeChanged.AddListener([&](int width, int height) { sizes.emplace_back(width, height); });
    window.SetSize(400, 300);
    SDL_Event event;
    while (SDL_PollEvent(&event)) window.HandleEvent(event);
    ASSERT_FALSE(sizes.empty());
    // Only the last report is compared, as one resize may produce more than one event.
    EXPECT_EQ(sizes.back(), std::make_pair(400, 300));
    EXPECT_EQ(window.Width(), 400);
    EXPECT_EQ(window.GetRenderer().Height(), 300);
    EXPECT_THROW(window.SetSize(0, 300), ArgumentError);
}

TEST_F(WindowTest, TracksFocusFromItsOwnEventsOnly) {
    Window window("focus", 64, 64);
    std::vector<bool> changes;
    window.OnFocusChanged.AddListener([&](bool focus) { changes.push_back(focus); });

    EXPECT_TRUE(window.HandleEvent(WindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED)));
    EXPECT_TRUE(window.HasFocus());
    // A repeated gain is still accepted as handled but must not reach the listeners again; the
    // list at the end holds one gain and one loss.
    EXPECT_TRUE(window.HandleEvent(WindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED)));
    SDL_Event other = WindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    other.window.windowID += 1000;
    EXPECT_FALSE(window.HandleEvent(other));
    EXPECT_TRUE(window.HasFocus());
    EXPECT_TRUE(window.HandleEvent(WindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_FALSE(window.HasFocus());
    EXPECT_FALSE(window.HandleEvent(WindowEvent(window, SDL_WINDOWEVENT_MOVED)));
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(WindowNoDisplayTest, SaysToRunHeadless) {
    // SDL picks its driver when video starts, so a window still open would keep the earlier driver
    // and the name set below would have no effect.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "a window from another test is still open";
    ScopedEnv driver("SDL_VIDEODRIVER", "no-such-display");
    try {
        Window window("nowhere", 320, 240);
        FAIL() << "a window opened without a display";
    } catch (const InvalidOperationError& error) {
        EXPECT_THAT(error.what(), StartsWith("no display is available (SDL: "));
        EXPECT_THAT(error.what(), HasSubstr("); run with --headless"));
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "a failed window leaves video as it was";
    // The display is still unavailable here, so getting ArgumentError shows that the size is
    // checked before video is started.
    EXPECT_THROW(Window("flat", 0, 240), ArgumentError);
}

}  // namespace
}  // namespace engine
