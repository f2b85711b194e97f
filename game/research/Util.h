#pragma once
// Small helpers of the research layer: the text form of analytics parameters for the log, and the
// checks and deletion of files the study's export may still be using.
//
// A file counts as in use while another open of it holds an exclusive lock (flock), the way this
// platform marks a file that must not be shared.
#include <string>

#include "engine/core/Routine.h"
#include "engine/platform/Analytics.h"

namespace Pellaro::Utils {

class Util {
public:
    enum class FileAccess { Read, Write, ReadWrite };

    // "<b>" + key + "</b>\t:\t" + value + "\n" for each entry in key order, keys and values in lower
    // case (ASCII letters); "" for no entries.
    static std::string DictionaryStringify(const engine::AnalyticsParameters& parameters);

    // Opens the file for the access asked, without sharing, and closes it again. Logs "Not Locked" and
    // returns false when that works; logs "Locked" and returns true when the file is in use or cannot
    // be opened for another input/output reason (a missing file is one). When access is denied (no
    // permission, a folder, a read-only file system) logs that as an error and throws
    // InvalidOperationError with the same message.
    static bool IsFileLocked(const std::string& path, FileAccess access);

    // A timed routine: start it on the behaviour it belongs to. Deletes the file, trying again every
    // waitInterval real seconds while the deletion fails for an input/output reason (the file is in
    // use), at most tries - 1 times in all; a file that is not there is a warning. A deletion that is
    // denied ends the routine with an InvalidOperationError (logged by the routine's owner).
    static engine::Routine TryDelete(std::string path, int tries, int waitInterval);
};

}  // namespace Pellaro::Utils
