#include "engine/platform/DesktopPlatform.h"

#include <cstdlib>
#include <system_error>

#include "engine/base/Errors.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path MadeAbsolute(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return error ? path : absolute;
}

}  // namespace

fs::path DesktopPlatform::DefaultAppDataPath() {
    const fs::path dataHome = Environment("XDG_DATA_HOME");
    if (dataHome.is_absolute()) return dataHome / APP_FOLDER_NAME;
    const fs::path home = Environment("HOME");
    if (home.empty()) {
        throw InvalidOperationError(
            "the game's data folder cannot be found: neither XDG_DATA_HOME nor HOME is set; set one of them or pass "
            "a data folder");
    }
    return home / ".local" / "share" / APP_FOLDER_NAME;
}

DesktopPlatform::DesktopPlatform(std::optional<fs::path> appDataOverride, fs::path assetsPath)
    : appData_([&] {
          fs::path folder = MadeAbsolute(appDataOverride ? *appDataOverride : DefaultAppDataPath());
          CreateFolder(folder);
          return folder;
      }()),
      assets_(std::move(assetsPath)),
      prefs_(appData_ / PREFS_FILE_NAME),
      analytics_(appData_ / ANALYTICS_FILE_NAME) {}

fs::path DesktopPlatform::AppDataPath() const {
    CreateFolder(appData_);
    return appData_;
}

}  // namespace engine
