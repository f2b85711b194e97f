#pragma once
// Authored JSON as text: reading and parsing pack files (comments allowed), and the short forms
// problems use to point at a place (JSON pointers) and to show a bad value.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/ContentReport.h"
#include "engine/data/EnumInfo.h"
#include "engine/platform/Json.h"
#include "engine/platform/JsonLimits.h"

namespace engine {

class JsonText {
public:
    // Values longer than this are cut (with "...") when a problem shows them.
    static constexpr size_t MAX_SHOWN_LENGTH = JsonLimits::EXCERPT_LENGTH;

    // Parses text with // and /* */ comments. A syntax error or nesting deeper than
    // JsonLimits::MAX_DEPTH is reported as one problem of file ("invalid JSON at line 3, column 7:
    // ...") and gives nullopt. A key repeated in one object is reported at its path and the value
    // is still given (holding the last one).
    static std::optional<nlohmann::json> Parse(std::string_view text, const std::string& file, ContentReport& report);
    // Reads and parses fullPath; file is how the report names it (relative to the pack). A file that
    // cannot be read, or is larger than JsonLimits::MAX_FILE_BYTES, is reported too.
    static std::optional<nlohmann::json> ReadFile(const std::filesystem::path& fullPath, const std::string& file,
                                                  ContentReport& report);

    // base + "/" + key, with the key escaped as JSON pointers require ("~" -> "~0", "/" -> "~1").
    static std::string Pointer(std::string_view base, std::string_view key);
    static std::string Pointer(std::string_view base, size_t index);
    // The value as compact JSON (strings quoted), cut to MAX_SHOWN_LENGTH.
    static std::string Show(const nlohmann::json& value);

    // "a Dilemma", "an AudioClip": a type name in a message.
    static std::string WithArticle(std::string_view noun);

    // The names authored JSON uses for the math enums that are not declared with ENGINE_ENUM.
    static const EnumInfo& WrapModes();      // WrapMode: Clamp, Loop, PingPong
    static const EnumInfo& GradientModes();  // GradientMode: Blend, Fixed
};

}  // namespace engine
