#include "engine/platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

Platform*& CurrentSlot() {
    static Platform* current = nullptr;
    return current;
}

}  // namespace

Platform::~Platform() {
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

Platform& Platform::Current() {
    if (CurrentSlot() == nullptr) {
        throw InvalidOperationError(
            "no platform is set: main (or the test harness) must call Platform::SetCurrent before the game uses "
            "its folders, preferences or analytics");
    }
    return *CurrentSlot();
}

bool Platform::OpenUrl(const std::string& url) {
    std::string scheme = url.substr(0, url.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool web = (scheme == "http" || scheme == "https") && url.compare(scheme.size(), 3, "://") == 0 &&
                     url.size() > scheme.size() + 3;
    if (!web) {
        Log::Warning("The link \"" + url.substr(0, 200) +
                     "\" is not opened: only http and https addresses with a host are opened.");
        return false;
    }
    return OpenCheckedUrl(url);
}

void Platform::NotifyFocusChanged(bool hasFocus) {
    if (hasFocus && !hasFocus_) ++focusGains_;
    hasFocus_ = hasFocus;
}

bool Platform::HasCurrent() { return CurrentSlot() != nullptr; }

void Platform::SetCurrent(Platform* platform) { CurrentSlot() = platform; }

void Platform::CreateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && !std::filesystem::is_directory(folder, error) && !error) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) {
        throw InvalidOperationError("the folder " + folder.string() + " cannot be created (" + error.message() +
                                    "); choose a writable location for the game's data");
    }
}

}  // namespace engine
