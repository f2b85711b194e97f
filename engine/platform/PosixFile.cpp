/*
 * Keeps one descriptor together with the errno of its last failure; fd_ below 0 means nothing is
 * open. Operations on a closed descriptor fail with EBADF, except Close, which then succeeds. A
 * later success leaves error_ as it was, so read it only after a call has returned false or Open
 * has given a file that is not open.
 */
#include "engine/platform/PosixFile.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

PosixFile::~PosixFile() {
    if (fd_ >= 0) ::close(fd_);
}

PosixFile::PosixFile(PosixFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(std::exchange(other.error_, 0)) {}

PosixFile& PosixFile::operator=(PosixFile&& other) noexcept {
    // Moving an object onto itself would otherwise close the descriptor and lose it.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        error_ = std::exchange(other.error_, 0);
    }
    return *this;
}

PosixFile PosixFile::Open(const std::filesystem::path& path, int flags, mode_t mode) {
    PosixFile file;
    do {
        file.fd_ = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (file.fd_ < 0 && errno == EINTR);
    if (file.fd_ < 0) file.error_ = errno;
    return file;
}

bool PosixFile::Fail(int error) {
    error_ = error;
    return false;
}

bool PosixFile::WriteAll(std::string_view data) {
    if (fd_ < 0) return Fail(EBADF);
    while (!data.empty()) {
        const ssize_t written = ::write(fd_, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool PosixFile::AppendWhole(std::string_view data) {
    off_t end = 0;
    // Size also turns away a closed descriptor. Its result is the length to cut back to: if a
    // 100-byte file takes 25 of 40 bytes and refuses the other 15, it returns to 100.
    if (!Size(end)) return false;
    ssize_t written;
    do {
        written = ::write(fd_, data.data(), data.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(data.size())) return true;
    int error = errno;
    if (written >= 0) {
        if (WriteAll(data.substr(static_cast<std::size_t>(written)))) return true;
        error = error_;
    }
    // Truncate can overwrite error_ with its own failure, so the write's error is kept in a local
    // and stored again last.
    Truncate(end);
    return Fail(error);
}

// A failed read leaves in out whatever arrived before it; a closed descriptor leaves out
// untouched.
bool PosixFile::ReadAll(std::string& out) {
    if (fd_ < 0) return Fail(EBADF);
    out.clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        if (got == 0) return true;
        out.append(buffer, static_cast<std::size_t>(got));
    }
}

bool PosixFile::ReadAt(off_t offset, char* buffer, std::size_t length, std::size_t& got) {
    got = 0;
    if (fd_ < 0) return Fail(EBADF);
    while (got < length) {
        const ssize_t read = ::pread(fd_, buffer + got, length - got, offset + static_cast<off_t>(got));
        if (read < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        // End of file is no failure: the caller sees true with got below length.
        if (read == 0) break;
        got += static_cast<std::size_t>(read);
    }
    return true;
}

bool PosixFile::Size(off_t& size) {
    if (fd_ < 0) return Fail(EBADF);
    struct stat status {};
    if (::fstat(fd_, &status) != 0) return Fail(errno);
    size = status.st_size;
    return true;
}

bool PosixFile::Truncate(off_t length) {
    if (fd_ < 0) return Fail(EBADF);
    int result;
    do {
        result = ::ftruncate(fd_, length);
    } while (result != 0 && errno == EINTR);
    return result == 0 || Fail(errno);
}

bool PosixFile::Sync() {
    if (fd_ < 0) return Fail(EBADF);
    return ::fsync(fd_) == 0 || Fail(errno);
}

bool PosixFile::Close() {
    if (fd_ < 0) return true;
    // The descriptor is gone after close(2) even when it reports an error; never retry it.
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 || Fail(errno);
}

std::string PosixFile::ErrorText() const { return std::error_code(error_, std::generic_category()).message(); }

}  // namespace engine
