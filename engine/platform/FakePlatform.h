#pragma once
// The platform for tests and the headless harness: a fresh, uniquely named folder under the system
// temp folder holds "data" (the app data folder) and "assets" (the default assets folder) and is
// removed with everything in it when the platform is destroyed. Preferences stay in memory and
// analytics events are captured.
#include <filesystem>

#include "engine/platform/AnalyticsCapture.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"

namespace engine {

class FakePlatform : public Platform {
public:
    // Throws InvalidOperationError when the temp folder cannot be made.
    FakePlatform();
    ~FakePlatform() override;

    std::filesystem::path AppDataPath() const override;
    std::filesystem::path AssetsPath() const override { return assets_; }
    // A folder outside the temp folder is used as it is and not removed.
    void SetAssetsPath(std::filesystem::path assets) { assets_ = std::move(assets); }
    KeyValueStore& Prefs() override { return prefs_; }
    Analytics& GetAnalytics() override { return analytics_; }

    AnalyticsCapture& AnalyticsEvents() { return analytics_; }
    // The temp folder that holds the data and assets folders.
    const std::filesystem::path& RootPath() const { return root_; }

private:
    std::filesystem::path root_;
    std::filesystem::path assets_;
    KeyValueStore prefs_;
    AnalyticsCapture analytics_;
};

}  // namespace engine
