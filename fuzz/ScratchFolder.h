#pragma once
// A folder of this process's own for the files a fuzz target writes, made on the first call and
// removed when the process exits normally. It is under /dev/shm when there is one (else the system's
// temp folder), so the syncs of a file write cost no disk time.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

class ScratchFolder {
public:
    // "<shm or temp>/crossway-<target>-<pid>"
    static const std::filesystem::path& Path(const std::string& target) {
        static const std::filesystem::path folder = Make(target);
        return folder;
    }

private:
    static std::filesystem::path Make(const std::string& target) {
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        Made() = base / ("crossway-" + target + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(Made(), error);
        std::filesystem::create_directories(Made());
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Made(), ignored);
        });
        return Made();
    }
    static std::filesystem::path& Made() {
        static std::filesystem::path made;
        return made;
    }
};
