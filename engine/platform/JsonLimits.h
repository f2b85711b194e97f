#pragma once
// Bounds for JSON that comes from files: how deep it may nest, how large a file read whole may be,
// and a bounded excerpt of a value for messages. The parser and the library's printer recurse, so a
// value nested tens of thousands deep is refused before parsing and never printed whole.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Json.h"

namespace engine {

class JsonLimits {
public:
    // Arrays and objects inside each other; content needs a few dozen.
    static constexpr int MAX_DEPTH = 256;
    // A file read whole (asset, scene, script, key-value file): 16 MiB.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 16u << 20;
    static constexpr size_t EXCERPT_LENGTH = 60;

    // Where the text first nests deeper than MAX_DEPTH, as "nested deeper than 256 levels at line
    // 3, column 12"; nullopt when it does not. Strings and // and /* */ comments are skipped.
    static std::optional<std::string> TooDeep(std::string_view text);
    // Why the file may not be read whole ("is 20 MiB, larger than the 16 MiB a file may be"), or
    // nullopt when its size is within the limit or cannot be told.
    static std::optional<std::string> TooLarge(const std::filesystem::path& file);
    // The value as compact JSON, cut to EXCERPT_LENGTH (with "..."), without walking more of it than
    // that needs.
    static std::string Excerpt(const nlohmann::json& value);
};

}  // namespace engine
