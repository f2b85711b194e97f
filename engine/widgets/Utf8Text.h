#pragma once
// Character (code point) positions in UTF-8 text, for editing: a caret sits between characters.
// Input is assumed well-formed; a stray continuation byte counts as a character of its own.
#include <cstddef>
#include <string_view>

namespace engine {

class Utf8Text {
public:
    static size_t CharacterCount(std::string_view text);
    // The byte offset where the character at index starts (text.size() at or past the end).
    static size_t ByteOffset(std::string_view text, size_t characterIndex);
    // The byte length of the character starting at offset (0 at the end).
    static size_t CharacterLength(std::string_view text, size_t byteOffset);
};

}  // namespace engine
