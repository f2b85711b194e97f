/*
 * Guards for JSON text and values. TooDeep scans raw text without parsing it, TooLarge asks for a
 * file's size without reading it, and Excerpt prints a bounded piece of an already parsed value.
 * The first two return a sentence fragment for the caller's own message, or nullopt when there is
 * no objection. No state is kept between calls.
 */
#include "engine/platform/JsonLimits.h"

#include <system_error>

namespace engine {
namespace {

// Appends value to out until out holds more than budget bytes.
void Append(const nlohmann::json& value, std::string& out, size_t budget) {
    if (out.size() > budget) return;
    if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const nlohmann::json& item : value) {
            if (out.size() > budget) return;
            if (!first) out += ',';
            first = false;
            // Each level adds its bracket before recursing, so the budget bounds the recursion as
            // well as the length: with 60, nested arrays stop at about the 61st.
            Append(item, out, budget);
        }
        out += ']';
    } else if (value.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (out.size() > budget) return;
            if (!first) out += ',';
            first = false;
            out += nlohmann::json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            out += ':';
            Append(it.value(), out, budget);
        }
        out += '}';
    } else {
        // Replacing invalid UTF-8 keeps dump from throwing, as its default handler would. A single
        // long string is still printed whole here and cut by Excerpt.
        out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

}  // namespace

std::optional<std::string> JsonLimits::TooDeep(std::string_view text) {
    int depth = 0;
    unsigned line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        } else if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Steps over the escaped character, so an escaped quote does not end the string.
                // The step can pass the end of the text, hence the bounds check below.
                if (text[i] == '\\') ++i;
                if (i < text.size() && text[i] == '\n') {
                    ++line;
                    lineStart = i + 1;
                }
            }
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            // Steps back so that the loop's own increment lands on the newline and the first
            // branch counts the line.
            --i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i) {
                if (text[i] == '\n') {
                    ++line;
                    lineStart = i + 1;
                }
            }
            ++i;
        } else if (c == '[' || c == '{') {
            // 256 open brackets pass; the 257th is reported, with its column counted in bytes from
            // 1.
            if (++depth > MAX_DEPTH) {
                return "nested deeper than " + std::to_string(MAX_DEPTH) + " levels at line " + std::to_string(line) +
                       ", column " + std::to_string(i - lineStart + 1);
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

std::optional<std::string> JsonLimits::TooLarge(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size <= MAX_FILE_BYTES) return std::nullopt;
    return "is " + std::to_string(size >> 20) + " MiB, larger than the " + std::to_string(MAX_FILE_BYTES >> 20) +
           " MiB a file read whole may be";
}

std::string JsonLimits::Excerpt(const nlohmann::json& value) {
    std::string text;
    Append(value, text, EXCERPT_LENGTH);
    // Append stops early only once past the budget, so 60 bytes or fewer means the value is
    // complete.
    if (text.size() <= EXCERPT_LENGTH) return text;
    // Leaves room for the dots: 57 + 3 = 60. If byte 57 continues a character that starts at byte
    // 56, the cut moves to 56.
    size_t cut = EXCERPT_LENGTH - 3;
    // Never split a UTF-8 sequence: back up to the start of the character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

}  // namespace engine
