#include "engine/platform/PosixFile.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

PosixFile::~PosixFile() {
    if (fd_ >= 0) ::close(fd_);
}

PosixFile::PosixFile(PosixFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(std::exchange(other.error_, 0)) {}

PosixFile& PosixFile::operator=(PosixFile&& other) noexcept {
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
