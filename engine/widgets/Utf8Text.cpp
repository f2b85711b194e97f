/*
 * Finds character boundaries from the top two bits of each byte, so counting characters or
 * locating one walks the text from its start.
 */
#include "engine/widgets/Utf8Text.h"

namespace engine {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

size_t Utf8Text::CharacterLength(std::string_view text, size_t byteOffset) {
    if (byteOffset >= text.size()) return 0;
    size_t end = byteOffset + 1;
    // A stray continuation byte skips the loop and has length 1, so callers stepping by this
    // length still move forward.
    if (!IsContinuation(static_cast<unsigned char>(text[byteOffset]))) {
        while (end < text.size() && IsContinuation(static_cast<unsigned char>(text[end]))) ++end;
    }
    return end - byteOffset;
}

size_t Utf8Text::CharacterCount(std::string_view text) {
    size_t count = 0;
    for (size_t offset = 0; offset < text.size(); offset += CharacterLength(text, offset)) ++count;
    return count;
}

size_t Utf8Text::ByteOffset(std::string_view text, size_t characterIndex) {
    size_t offset = 0;
    for (size_t i = 0; i < characterIndex && offset < text.size(); ++i) offset += CharacterLength(text, offset);
    return offset;
}

}  // namespace engine
