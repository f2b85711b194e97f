#pragma once
// Checks text before it goes into a JSON file: the store and the analytics log hold UTF-8 only.
#include <string_view>

namespace engine {

class Utf8 {
public:
    // Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
    static bool IsValid(std::string_view text);
};

}  // namespace engine
