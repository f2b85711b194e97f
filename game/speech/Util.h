#pragma once
// Text helpers: the player's name in place of the escape word, and the voice of an asking character.
#include <string>

#include "game/character/Sex.h"
#include "game/core/AskingCharacter.h"

class Util {
public:
    // An empty player name becomes "you" for the rest of the run first.
    static std::string ParseText(const std::string& text);
    // Throws ArgumentError for COUNT and numbers outside the enum.
    static Sex CharacterToGender(Crossway::AskingCharacter character);
};
