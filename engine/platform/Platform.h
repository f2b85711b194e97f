#pragma once
// The services the game gets from the machine it runs on: its folders, its preferences store, its
// analytics, opening web links, quitting, keeping the screen awake and filling it, vibration, the
// apps installed beside the game and sharing a text to one of them, and the window's focus. One platform is current at a time (set by main
// or the test harness, not owned) so that engine and game code can reach it; a platform stops
// being current when it is destroyed.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Analytics.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/ShareRequest.h"

namespace engine {

class Platform {
public:
    Platform() = default;
    virtual ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The writable folder for the game's own files; created again if it went missing. Throws
    // InvalidOperationError when it cannot be created.
    virtual std::filesystem::path AppDataPath() const = 0;
    // The read-only folder the content is loaded from.
    virtual std::filesystem::path AssetsPath() const = 0;
    virtual KeyValueStore& Prefs() = 0;
    virtual Analytics& GetAnalytics() = 0;

    // Whether the device has a network connection beyond its own loopback; it says nothing of
    // whether any one server answers.
    virtual bool IsNetworkReachable() const = 0;
    // This installation's identifier, the same in every run; "" when the platform has none. Text
    // from outside the program: callers that build file names from it must clean it first.
    virtual std::string DeviceUniqueIdentifier() const = 0;
    // The device's model name as the platform reports it; "" when it reports none.
    virtual std::string DeviceModel() const = 0;

    // A short buzz of the device; a device without a vibrator does nothing.
    virtual void Vibrate() = 0;
    // The package names of the apps installed on the device (Android package names), in the
    // platform's order; compared exactly, letter case included.
    virtual std::vector<std::string> InstalledPackages() const = 0;
    // Hands the text to the request's app through the platform's share mechanism and returns at once;
    // the player comes back to the game later (see FocusGains).
    virtual void Share(const ShareRequest& request) = 0;

    // The program reports the game's window or activity gaining and losing the focus here.
    void NotifyFocusChanged(bool hasFocus);
    bool HasFocus() const { return hasFocus_; }
    // How many times the game has got the focus back after losing it, since the platform was made.
    long long FocusGains() const { return focusGains_; }

    // Hands a web address to the system's browser or link handler, never through a shell. Only what
    // WebLink accepts is handed on; anything else is refused with a warning naming the link. True
    // when the system took the address (it opens it later, outside the game).
    bool OpenUrl(const std::string& url);

    // Asks the program to end after the current frame (the game loop checks it every frame).
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Whether the screen must stay on while the game runs (no screen saver, no dimming).
    void SetKeepScreenAwake(bool keepAwake) { keepScreenAwake_ = keepAwake; }
    bool KeepScreenAwake() const { return keepScreenAwake_; }
    // Whether the game fills the screen. The program applies a change to its window after the frame
    // in which it was asked for; a headless run keeps the wish and has no window to change.
    void SetFullscreen(bool fullscreen) { fullscreen_ = fullscreen; }
    bool Fullscreen() const { return fullscreen_; }

    // Throws InvalidOperationError when no platform is current.
    static Platform& Current();
    static bool HasCurrent();
    // Pass nullptr to clear.
    static void SetCurrent(Platform* platform);

protected:
    // Opens an address OpenUrl has checked; false (after a warning) when the system refused it.
    virtual bool OpenCheckedUrl(const std::string& url) = 0;

    // Creates the folder and its parents; throws InvalidOperationError naming the folder and the OS
    // error when that fails or the path is not a folder.
    static void CreateFolder(const std::filesystem::path& folder);

private:
    bool quitRequested_ = false;
    bool keepScreenAwake_ = false;
    bool hasFocus_ = true;
    long long focusGains_ = 0;
    bool fullscreen_ = false;
};

}  // namespace engine
