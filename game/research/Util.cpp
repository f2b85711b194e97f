/*
 * Turns analytics parameters into text, and tests or deletes files according to whether they are
 * in use. Both file operations go through OpenUnshared, which reduces the open, the folder check
 * and the lock attempt to one errno value. IsFileLocked and TryDelete then sort the resulting
 * code: 0 is success, the codes of IsAccessDenied become an exception, and the rest count as
 * locked or as worth another try.
 */
#include "game/research/Util.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <type_traits>
#include <variant>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"

namespace Pellaro::Utils {

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string ValueText(const engine::AnalyticsValue& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return held;
            } else if constexpr (std::is_same_v<T, bool>) {
                // std::to_chars has no form for bool, so it needs a branch ahead of the numbers.
                return held ? "true" : "false";
            } else {
                char text[32];
                // to_chars writes no terminating zero, so the string ends at result.ptr. A 64-bit
                // integer takes at most 20 characters, the shortest form of a double 24.
                const auto result = std::to_chars(text, text + sizeof text, held);
                return std::string(text, result.ptr);
            }
        },
        value);
}

// Permission problems, as opposed to the input/output failures a later try may get past.
bool IsAccessDenied(int error) { return error == EACCES || error == EPERM || error == EROFS || error == EISDIR; }

// 0 when the file opens with the access and no other open holds a lock on it; else the errno
// (EWOULDBLOCK when it is in use).
int OpenUnshared(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat info {};
    // A folder opens without error for reading, so it is given the code that opening it for
    // writing returns.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting. errno is saved before close,
    // which may overwrite it and also releases the lock just taken.
    const int locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    ::close(fd);
    return locked;
}

// The errno of deleting the file: EWOULDBLOCK while it is in use, 0 when it is gone.
int Delete(const std::string& path) {
    // Only a held lock stops the deletion here. A file that cannot be opened still goes to unlink,
    // which depends on the folder's permissions and not on the file's own.
    if (OpenUnshared(path, O_RDONLY) == EWOULDBLOCK) return EWOULDBLOCK;
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return 0;
    return errno;
}

}  // namespace

std::string Util::DictionaryStringify(const engine::AnalyticsParameters& parameters) {
    std::string text;
    for (const auto& [key, value] : parameters) text += "<b>" + Lower(key) + "</b>\t:\t" + Lower(ValueText(value)) + "\n";
    return text;
}

bool Util::IsFileLocked(const std::string& path, FileAccess access) {
    const int flags = access == FileAccess::Read ? O_RDONLY : access == FileAccess::Write ? O_WRONLY : O_RDWR;
    const int error = OpenUnshared(path, flags);
    if (error == 0) {
        engine::Log::Info("Not Locked");
        return false;
    }
    if (IsAccessDenied(error)) {
        const std::string message = "cannot open " + path + ": " + std::strerror(error);
        engine::Log::Error(message);
        throw engine::InvalidOperationError(message);
    }
    engine::Log::Info("Locked");
    return true;
}

// path is taken by value because the routine still reads it after a wait, when the caller's string
// may be gone.
engine::Routine Util::TryDelete(std::string path, int tries, int waitInterval) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) {
        engine::Log::Warning(name + " is already deleted");
        co_return;
    }
    // With tries 3 the loop makes attempts 1 and 2; with tries 1 it makes none.
    for (int attempt = 1; attempt < tries; ++attempt) {
        const int error = Delete(path);
        if (error == 0) {
            engine::Log::Info("Successfully deleted " + name);
            co_return;
        }
        if (IsAccessDenied(error))
            throw engine::InvalidOperationError("Could not delete " + path + ": " + std::strerror(error));
        engine::Log::Info("Could not delete " + name + ", trying again in " + std::to_string(waitInterval) +
                          " second(s) ...");
        co_await engine::WaitForSecondsRealtime(waitInterval);
    }
}

}  // namespace Pellaro::Utils
