#pragma once
// The platform for tests and the headless harness: a fresh, uniquely named folder under the system
// temp folder holds "data" (the app data folder) and "assets" (the default assets folder) and is
// removed with everything in it when the platform is destroyed. Preferences stay in memory and
// analytics events are captured. The network is reachable and the device is "fake-device", a
// "Fake Device", with no apps installed, until a test says otherwise; vibrations, opened links
// (recorded, not opened) and shares are recorded.
#include <filesystem>
#include <string>
#include <vector>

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
    bool IsNetworkReachable() const override { return networkReachable_; }
    std::string DeviceUniqueIdentifier() const override { return deviceIdentifier_; }
    std::string DeviceModel() const override { return deviceModel_; }

    void Vibrate() override { ++vibrations_; }
    std::vector<std::string> InstalledPackages() const override { return installedPackages_; }
    void Share(const ShareRequest& request) override { shares_.push_back(request); }

    void SetNetworkReachable(bool reachable) { networkReachable_ = reachable; }
    void SetDeviceUniqueIdentifier(std::string identifier) { deviceIdentifier_ = std::move(identifier); }
    void SetDeviceModel(std::string model) { deviceModel_ = std::move(model); }

    void SetInstalledPackages(std::vector<std::string> packages) { installedPackages_ = std::move(packages); }
    int Vibrations() const { return vibrations_; }
    // Every address OpenUrl handed on, in order.
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    const std::vector<ShareRequest>& Shares() const { return shares_; }

    AnalyticsCapture& AnalyticsEvents() { return analytics_; }
    // The temp folder that holds the data and assets folders.
    const std::filesystem::path& RootPath() const { return root_; }

protected:
    bool OpenCheckedUrl(const std::string& url) override {
        openedUrls_.push_back(url);
        return true;
    }

private:
    std::filesystem::path root_;
    std::filesystem::path assets_;
    KeyValueStore prefs_;
    AnalyticsCapture analytics_;
    bool networkReachable_ = true;
    std::string deviceIdentifier_ = "fake-device";
    std::string deviceModel_ = "Fake Device";
    int vibrations_ = 0;
    std::vector<std::string> installedPackages_;
    std::vector<std::string> openedUrls_;
    std::vector<ShareRequest> shares_;
};

}  // namespace engine
