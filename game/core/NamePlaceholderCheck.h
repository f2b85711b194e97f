#pragma once
// The pack check for slips in the player's name placeholder (MainCharacterController::
// MainCharacterEscapeWord, "&ch"): the game replaces only the exact word, so "&CH", "& ch", "&c h"
// or "&chh" reach the player as written or glued to the name. Every text field of every content
// asset is looked at; each slip is a warning at that field.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PackCheckContext;
}

namespace Crossway {

class NamePlaceholderCheck {
public:
    struct Slip {
        size_t at = 0;        // byte offset of the slip in the text
        std::string written;  // the slip as written ("& ch")
        std::string why;      // what the player would see, and the fix
    };

    // The slips in one text, in order; none for a text that uses the placeholder right or not at all.
    static std::vector<Slip> Find(std::string_view text);

    static void CheckPack(const engine::PackCheckContext& context);
};

}  // namespace Crossway
