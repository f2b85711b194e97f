/*
 * Reads the device out of an export's file name with one regular expression, and throws when the
 * name does not match.
 */
#include "app/research/ExportFileName.h"

#include <regex>

#include "app/research/ExportError.h"

namespace research {

std::string ExportFileName::Device(const std::filesystem::path& file) {
    // The group is greedy, so with two dates in the name the last one ends the device.
    static const std::regex NAME(R"(data-(.+)-[0-9]{4}-[0-9]{2}-[0-9]{2}.*\.csv)");
    const std::string name = file.filename().string();
    std::smatch match;
    if (!std::regex_match(name, match, NAME)) {
        throw ExportError(file, 0,
                          "the file name is not data-<device>-<yyyy-MM-dd>.csv as the game names its exports, "
                          "and the device is read from it; give the file back the name it was mailed with");
    }
    return match[1].str();
}

}  // namespace research
