/*
 * Writes through a temp file in a fixed order: write, sync, close, rename, sync the folder. A
 * failure up to the rename removes the temp file and returns the reason; a failure after it is
 * only logged, since the new content is already in place.
 */
#include "game/research/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>

#include "engine/base/Log.h"
#include "engine/platform/PosixFile.h"

namespace Pellaro::SQLite {
namespace {

namespace fs = std::filesystem;

std::string OsErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

fs::path AtomicFile::TempPathFor(const fs::path& file) {
    fs::path temp = file;
    // += appends to the name itself, where /= would add a path level: "a.db" becomes
    // "a.db.partial". Staying in the same folder also keeps the rename within one file system.
    temp += TEMP_SUFFIX;
    return temp;
}

std::optional<std::string> AtomicFile::Write(const fs::path& file, std::string_view data) {
    const fs::path temp = TempPathFor(file);
    engine::PosixFile out = engine::PosixFile::Open(temp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!out.IsOpen()) return temp.string() + " cannot be created: " + out.ErrorText();
    // The data must be on disk before the rename, or a power loss could leave the final name on an
    // incomplete file.
    if (!out.WriteAll(data) || !out.Sync() || !out.Close()) {
        const std::string reason = temp.string() + " cannot be written: " + out.ErrorText();
        std::error_code ignored;
        fs::remove(temp, ignored);
        return reason;
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        // The text is built before the removal below, which may change errno.
        const std::string reason = temp.string() + " cannot be renamed to " + file.string() + ": " + OsErrorText(errno);
        std::error_code ignored;
        fs::remove(temp, ignored);
        return reason;
    }
    // The rename is only lasting once the folder that holds the name is on disk too.
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    engine::PosixFile folderFile = engine::PosixFile::Open(folder, O_RDONLY | O_DIRECTORY);
    // EINVAL is let pass because some file systems do not support syncing a folder.
    if (!folderFile.IsOpen() || (!folderFile.Sync() && folderFile.Error() != EINVAL)) {
        engine::Log::Error(file.string() + " was written but its folder " + folder.string() + " could not be synced (" +
                           folderFile.ErrorText() + "); a power loss may undo the change.");
    }
    return std::nullopt;
}

}  // namespace Pellaro::SQLite
