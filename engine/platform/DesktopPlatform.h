#pragma once
// The platform on a desktop Linux machine. The app data folder is the override when given, else
// $XDG_DATA_HOME/crossway, else $HOME/.local/share/crossway; it is created at construction. The
// preferences live in <app data>/prefs.json and the analytics events in <app data>/analytics.jsonl.
// The device identifier is a random one made at the first ask and kept in <app data>/device-id; the
// network counts as reachable while an interface other than loopback is up with an address. Links
// open through SDL_OpenURL, which starts the desktop's link handler (xdg-open) with the address as
// its one argument, with no shell between.
// A desktop has no vibrator (a vibration is a log line) and no app packages: the packages it reports
// installed are the setting CROSSWAY_SHARE_APPS, package names separated by commas (none when unset,
// so the game offers no sharing). A share opens the request's web share page in the browser, or,
// for an app without one, logs what a phone would have been sent.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FileAnalytics.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"

namespace engine {

class DesktopPlatform : public Platform {
public:
    static constexpr const char* APP_FOLDER_NAME = "crossway";
    static constexpr const char* PREFS_FILE_NAME = "prefs.json";
    static constexpr const char* ANALYTICS_FILE_NAME = "analytics.jsonl";
    static constexpr const char* DEVICE_ID_FILE_NAME = "device-id";
    static constexpr const char* SHARE_APPS_VARIABLE = "CROSSWAY_SHARE_APPS";

    // Throws InvalidOperationError when the app data folder cannot be found or created.
    DesktopPlatform(std::optional<std::filesystem::path> appDataOverride, std::filesystem::path assetsPath);

    // The folder from the environment, as above; a relative XDG_DATA_HOME is ignored, as the XDG rules
    // say. Throws InvalidOperationError when neither variable gives a folder.
    static std::filesystem::path DefaultAppDataPath();

    std::filesystem::path AppDataPath() const override;
    std::filesystem::path AssetsPath() const override { return assets_; }
    KeyValueStore& Prefs() override { return prefs_; }
    Analytics& GetAnalytics() override { return analytics_; }
    bool IsNetworkReachable() const override;
    // "" when the file can be neither read nor made.
    std::string DeviceUniqueIdentifier() const override;
    // The machine's product name from the firmware tables, else "Linux " + the processor type.
    std::string DeviceModel() const override;
    void Vibrate() override;
    std::vector<std::string> InstalledPackages() const override;
    void Share(const ShareRequest& request) override;

    // The web share page with its "{text}" replaced by the percent-encoded text.
    static std::string WebShareAddress(const ShareRequest& request);

protected:
    // SDL_OpenURL; a failure is warned about.
    bool OpenCheckedUrl(const std::string& url) override;

private:
    std::filesystem::path appData_;
    std::filesystem::path assets_;
    KeyValueStore prefs_;
    FileAnalytics analytics_;
    mutable std::string deviceIdentifier_;
};

}  // namespace engine
