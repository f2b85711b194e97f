#pragma once
// Replaces a file as a whole: the bytes go to "<file>.partial" in the same folder, are synced, and
// the temp file is renamed over the file and the folder synced. A write cut short leaves the old
// file (or none) and at most a ".partial" file that nothing reads; the next write replaces it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Pellaro::SQLite {

class AtomicFile {
public:
    static constexpr std::string_view TEMP_SUFFIX = ".partial";

    static std::filesystem::path TempPathFor(const std::filesystem::path& file);
    // nullopt when the file now holds data; otherwise why not (the file is then as it was).
    static std::optional<std::string> Write(const std::filesystem::path& file, std::string_view data);
};

}  // namespace Pellaro::SQLite
