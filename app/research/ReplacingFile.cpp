#include "app/research/ReplacingFile.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include "engine/platform/PosixFile.h"

namespace research {

namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

ReplacingFile::ReplacingFile(std::filesystem::path path) : path_(std::move(path)) {
    std::string pattern = path_.string() + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) throw std::runtime_error("cannot create " + pattern + ": " + ErrnoText(errno));
    // mkstemp makes the file private; give it the mode any new file of this user gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    temp_ = name.data();
}

ReplacingFile::~ReplacingFile() {
    if (committed_) return;
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
}

void ReplacingFile::Write(std::string_view data) {
    engine::PosixFile out = engine::PosixFile::Open(temp_, O_WRONLY | O_APPEND);
    if (!out.IsOpen() || !out.WriteAll(data) || !out.Close()) {
        throw std::runtime_error("cannot write " + temp_.string() + ": " + out.ErrorText());
    }
}

void ReplacingFile::Commit() {
    engine::PosixFile written = engine::PosixFile::Open(temp_, O_RDONLY);
    if (!written.IsOpen() || !written.Sync() || !written.Close()) {
        throw std::runtime_error("cannot flush " + temp_.string() + " to disk: " + written.ErrorText());
    }
    if (::rename(temp_.c_str(), path_.c_str()) != 0) {
        throw std::runtime_error("cannot rename " + temp_.string() + " to " + path_.string() + ": " + ErrnoText(errno));
    }
    committed_ = true;
    // The rename lasts a power loss only once the folder entry is on disk; a folder that cannot be
    // synced leaves the output in place all the same.
    const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : ".";
    engine::PosixFile directory = engine::PosixFile::Open(folder, O_RDONLY | O_DIRECTORY);
    if (directory.IsOpen()) directory.Sync();
}

}  // namespace research
