#pragma once
// An output file made under a temporary name beside its final path ("<name>.tmp-XXXXXX") and renamed
// over that path only once it is whole and on disk, so a failed or killed run never leaves part of
// an output under its name, and an older output stays until the new one replaces it.
#include <filesystem>
#include <string_view>

namespace research {

class ReplacingFile {
public:
    // Creates the empty temporary file; throws std::runtime_error saying why it cannot.
    explicit ReplacingFile(std::filesystem::path path);
    // Removes the temporary file unless Commit() renamed it.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Where to write; another library (SQLite) may open and write this path itself before Commit().
    const std::filesystem::path& TempPath() const { return temp_; }
    // Appends data to the temporary file.
    void Write(std::string_view data);
    // Flushes the temporary file to disk and renames it to the final path; throws on failure.
    void Commit();

private:
    std::filesystem::path path_;
    std::filesystem::path temp_;
    bool committed_ = false;
};

}  // namespace research
