#pragma once
// The device identifier in an export's file name. The mail sync names its exports "data-" + device
// + "-" + the local date as yyyy-MM-dd + ".csv"; the device is everything between "data-" and the
// last such date, so it may hold hyphens. Text after the date (" (1)" or " - Copy", which mail
// programs and browsers add when a second copy is saved) is allowed and ignored.
#include <filesystem>
#include <string>

namespace research {

class ExportFileName {
public:
    // Throws ExportError naming the file when its name is not of that form.
    static std::string Device(const std::filesystem::path& file);
};

}  // namespace research
