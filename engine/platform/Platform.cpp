/*
 * Holds the process-wide pointer to the current platform and the logic shared by all platforms.
 * SetCurrent must run before Current, which throws otherwise. OpenUrl filters links before the
 * derived class's OpenCheckedUrl sees them, and CreateFolder turns OS errors into exceptions.
 */
#include "engine/platform/Platform.h"

#include <system_error>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/platform/WebLink.h"

namespace engine {
namespace {

// Returns a reference to the pointer, so callers can both read and replace it.
Platform*& CurrentSlot() {
    static Platform* current = nullptr;
    return current;
}

}  // namespace

Platform::~Platform() {
    // Clears the slot only for itself, so destroying an older platform does not unset a newer one.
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

void Platform::NotifyFocusChanged(bool hasFocus) {
    // Counts only a change from unfocused to focused. hasFocus_ starts true, so the reports true,
    // false, true, true add one gain.
    if (hasFocus && !hasFocus_) ++focusGains_;
    hasFocus_ = hasFocus;
}

bool Platform::HasCurrent() { return CurrentSlot() != nullptr; }

void Platform::SetCurrent(Platform* platform) { CurrentSlot() = platform; }

bool Platform::OpenUrl(const std::string& url) {
    const std::string problem = WebLink::Problem(url);
    if (!problem.empty()) {
        Log::Warning("The link \"" + WebLink::Readable(url) + "\" is not opened: " + problem +
                     ". Only http and https addresses with a host are opened.");
        return false;
    }
    return OpenCheckedUrl(url);
}

void Platform::CreateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Catches a path that exists but is not a folder when create_directories reported no error; an
    // error from is_directory itself is kept.
    if (!error && !std::filesystem::is_directory(folder, error) && !error) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) {
        throw InvalidOperationError("the folder " + folder.string() + " cannot be created (" + error.message() +
                                    "); choose a writable location for the game's data");
    }
}

}  // namespace engine
