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
    // For a file opened with O_APPEND that one process appends to: data goes to the end in one
    // write(2). When the OS takes only part of it, the rest is written once more (which tells why:
    // no space, a file size limit); on any failure the file is cut back to its length before the
    // call, so no part of data stays. Only when that cut fails too can a partial tail remain.
    bool AppendWhole(std::string_view data);
    // Reads from the current position to the end of the file.
    bool ReadAll(std::string& out);
    // Reads up to length bytes at offset without moving the position; got is less at the end.
    bool ReadAt(off_t offset, char* buffer, std::size_t length, std::size_t& got);
    bool Size(off_t& size);
    bool Truncate(off_t length);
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
