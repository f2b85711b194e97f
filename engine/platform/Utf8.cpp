/*
 * Walks the bytes one character at a time, taking from the lead byte how many bytes must follow
 * and which range the second may have.
 */
#include "engine/platform/Utf8.h"

namespace engine {

bool Utf8::IsValid(std::string_view text) {
    const auto* byte = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = byte + text.size();
    // The bounds test comes first, so a character cut off by the end of the text is refused
    // without reading past it.
    const auto continuation = [&](const unsigned char* at, unsigned char low, unsigned char high) {
        return at < end && *at >= low && *at <= high;
    };
    while (byte < end) {
        const unsigned char lead = *byte;
        if (lead < 0x80) {
            ++byte;
            continue;
        }
        // Ranges of the second byte that exclude overlong forms, surrogates and code points past U+10FFFF.
        int trailing = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trailing = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trailing = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trailing = 3;
            if (lead == 0xF0) low = 0x90;
            // For E2 82 AC, trailing is 2 and both later bytes fit 80 to BF, so byte moves on by
            // 3. ED A0 80 fails because A0 is above 9F.
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (!continuation(byte + 1, low, high)) return false;
        for (int i = 2; i <= trailing; ++i) {
            if (!continuation(byte + i, 0x80, 0xBF)) return false;
        }
        byte += trailing + 1;
    }
    return true;
}

}  // namespace engine
