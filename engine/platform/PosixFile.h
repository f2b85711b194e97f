#pragma once
// An owned POSIX file descriptor with the few calls the store and the analytics log need. Every call
// reports failure by its return value and keeps the OS error for the message; nothing throws.
#include <filesystem>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace engine {

class PosixFile {
public:
    PosixFile() = default;
    ~PosixFile();
    PosixFile(PosixFile&& other) noexcept;
    PosixFile& operator=(PosixFile&& other) noexcept;
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    // flags and mode as for open(2); O_CLOEXEC is always added. Check IsOpen() afterwards.
    static PosixFile Open(const std::filesystem::path& path, int flags, mode_t mode = 0600);

    bool IsOpen() const { return fd_ >= 0; }
    // Writes all of data, retrying short writes and interrupted calls.
    bool WriteAll(std::string_view data);
    // Reads from the current position to the end of the file.
    bool ReadAll(std::string& out);
    bool Sync();
    bool Close();

    // The errno of the last failed call (0 when none failed) and its text.
    int Error() const { return error_; }
    std::string ErrorText() const;

private:
    bool Fail(int error);
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace engine
