/*
 * Answers the platform's questions on Linux from environment variables, small files and system
 * calls, and hands links to SDL. The constructor settles the data folder first, and the
 * preferences and analytics paths are built from it. The device identifier is read from a file in
 * that folder, made when absent, and then cached in memory. A share ends either in a log line or
 * in a web address passed to OpenUrl.
 */
#include "engine/platform/DesktopPlatform.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <SDL_error.h>
#include <SDL_misc.h>
#include <curl/curl.h>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/platform/WebLink.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// An unset variable and an empty one both come out as "", since a std::string cannot be built from
// getenv's null.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Fixes a relative path against the current directory now, so a later change of directory does not
// move it; if that fails, the path is used as given.
fs::path MadeAbsolute(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return error ? path : absolute;
}

// A file that cannot be opened leaves the line empty, so callers treat missing and blank alike.
// Only trailing blanks are trimmed, which drops the carriage return of a Windows line ending.
std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
    return line;
}

// 32 hexadecimal digits from the system's random source; "" when it gives none.
std::string RandomIdentifier() {
    unsigned char bytes[16];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return "";
    static const char* const DIGITS = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        // High half first: the byte 0x3f becomes "3" and then "f".
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 15];
    }
    return text;
}

}  // namespace

bool DesktopPlatform::OpenCheckedUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning("The link \"" + WebLink::Readable(url) + "\" could not be opened: " + SDL_GetError());
    return false;
}

bool DesktopPlatform::IsNetworkReachable() const {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return false;
    bool reachable = false;
    // The list has an entry per interface and address, so one interface may appear several times;
    // the first that qualifies ends the walk.
    for (const ifaddrs* entry = interfaces; entry && !reachable; entry = entry->ifa_next) {
        // ifa_addr is null for an interface without an address, so it is tested before the family
        // is read.
        const bool hasAddress =
            entry->ifa_addr && (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        reachable = hasAddress && (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING) &&
                    !(entry->ifa_flags & IFF_LOOPBACK);
    }
    ::freeifaddrs(interfaces);
    return reachable;
}

// Tries the cached value, then the file, then makes a new identifier and writes it. The result
// always comes from reading the file, so what is returned is also what the next run will find.
std::string DesktopPlatform::DeviceUniqueIdentifier() const {
    if (!deviceIdentifier_.empty()) return deviceIdentifier_;
    const fs::path file = AppDataPath() / DEVICE_ID_FILE_NAME;
    std::string identifier = FirstLine(file);
    if (identifier.empty()) {
        const std::string made = RandomIdentifier();
        // O_EXCL: of two first runs at once, one writes the file and both read it back.
        const int fd = made.empty() ? -1 : ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            const std::string line = made + "\n";
            const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
            ::close(fd);
            // A partly written identifier would be read as a complete one later, so the file is
            // removed and a later call can start afresh.
            if (!written) ::unlink(file.c_str());
        }
        identifier = FirstLine(file);
    }
    // An empty result leaves the cache empty, so the next call tries the file again.
    deviceIdentifier_ = identifier;
    return identifier;
}

std::string DesktopPlatform::DeviceModel() const {
    // Machines without these firmware tables have no such file and fall through to uname, giving
    // for example "Linux x86_64".
    const std::string product = FirstLine("/sys/class/dmi/id/product_name");
    if (!product.empty()) return product;
    utsname system{};
    return ::uname(&system) == 0 ? std::string("Linux ") + system.machine : "";
}

fs::path DesktopPlatform::DefaultAppDataPath() {
    const fs::path dataHome = Environment("XDG_DATA_HOME");
    // An unset variable gives an empty path, which is not absolute, so it falls through to HOME
    // just as a relative one does.
    if (dataHome.is_absolute()) return dataHome / APP_FOLDER_NAME;
    const fs::path home = Environment("HOME");
    if (home.empty()) {
        throw InvalidOperationError(
            "the game's data folder cannot be found: neither XDG_DATA_HOME nor HOME is set; set one of them or pass "
            "a data folder");
    }
    return home / ".local" / "share" / APP_FOLDER_NAME;
}

// Members are initialized in the order the header declares them, so appData_ must stay declared
// before prefs_ and analytics_, which use it.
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
    // Asked for again on every call, so a folder deleted while the game runs is there when the
    // caller writes to it.
    CreateFolder(appData_);
    return appData_;
}

}  // namespace engine

namespace engine {

void DesktopPlatform::Vibrate() { Log::Info("(Vibrate) this device has no vibrator"); }

// Splits the setting at commas, trims spaces and tabs, and skips blank names: "a.b, ,c" gives
// "a.b" and "c".
std::vector<std::string> DesktopPlatform::InstalledPackages() const {
    std::vector<std::string> packages;
    const std::string setting = Environment(SHARE_APPS_VARIABLE);
    size_t start = 0;
    // The last piece sets start to size + 1, which ends the loop; an empty setting runs once and
    // adds nothing.
    while (start <= setting.size()) {
        size_t end = setting.find(',', start);
        if (end == std::string::npos) end = setting.size();
        std::string name = setting.substr(start, end - start);
        const size_t first = name.find_first_not_of(" \t");
        const size_t last = name.find_last_not_of(" \t");
        if (first != std::string::npos) packages.push_back(name.substr(first, last - first + 1));
        start = end + 1;
    }
    return packages;
}

// Replaces the first mark only. With the text "a b&c", a page ending in "?t={text}" comes to end
// in "?t=a%20b%26c"; a page without the mark is returned unchanged.
std::string DesktopPlatform::WebShareAddress(const ShareRequest& request) {
    static constexpr const char* MARK = "{text}";
    std::string address = request.webSharePage;
    const size_t at = address.find(MARK);
    if (at == std::string::npos) return address;
    std::string encoded;
    // curl allocates the result, which must go back through curl_free; if it returns null, the
    // mark is replaced by nothing.
    if (char* escaped = curl_easy_escape(nullptr, request.text.data(), static_cast<int>(request.text.size()))) {
        encoded = escaped;
        curl_free(escaped);
    }
    return address.replace(at, std::char_traits<char>::length(MARK), encoded);
}

void DesktopPlatform::Share(const ShareRequest& request) {
    if (request.webSharePage.empty()) {
        Log::Info("(Share) a phone would start " + request.action + " (" + request.mimeType + ") for " +
                  request.packageName + " through the chooser \"" + request.chooserTitle + "\" with the subject \"" +
                  request.subject + "\" and the text \"" + request.text + "\"");
        return;
    }
    Log::Info("(Share) " + request.packageName + " has no app here; opening its web share page");
    OpenUrl(WebShareAddress(request));
}

}  // namespace engine
