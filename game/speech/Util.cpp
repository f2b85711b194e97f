/*
 * Puts the player's name into texts and maps an asking character to the sex of its voice. Both
 * work from the shared player settings in MainCharacterController.
 */
#include "game/speech/Util.h"

#include "engine/base/Errors.h"
#include "game/character/MainCharacterController.h"

std::string Util::ParseText(const std::string& text) {
    // This changes the shared name itself, even when the text turns out not to hold the escape
    // word.
    if (MainCharacterController::CharacterName.empty()) MainCharacterController::CharacterName = "you";
    const std::string& word = MainCharacterController::MainCharacterEscapeWord;
    const std::string& name = MainCharacterController::CharacterName;
    // An empty word would be found at each position without moving from forward, so the loop below
    // would not end.
    if (word.empty()) return text;
    std::string parsed;
    size_t from = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, from)) {
        parsed.append(text, from, at - from);
        parsed += name;
        // Searching resumes in the source text behind the word, so a name that itself contains the
        // escape word is not replaced again.
        from = at + word.size();
    }
    parsed.append(text, from, std::string::npos);
    return parsed;
}

Sex Util::CharacterToGender(Crossway::AskingCharacter character) {
    using Crossway::AskingCharacter;
    switch (character) {
        case AskingCharacter::Self:
            return MainCharacterController::Gender;
        case AskingCharacter::Mother:
        case AskingCharacter::Nurse:
        case AskingCharacter::FriendGirl:
        case AskingCharacter::TeacherFemale:
        case AskingCharacter::custom:
            return Sex::Female;
        case AskingCharacter::TeacherMale:
        case AskingCharacter::FriendBoy:
        case AskingCharacter::Dad:
        case AskingCharacter::PoliceOfficer:
            return Sex::Male;
        // COUNT leaves the switch and reaches the throw, as does a number outside the enum.
        case AskingCharacter::COUNT:
            break;
    }
    throw engine::ArgumentError("No voice for the asking character " + engine::EnumName(character) +
                                " (expected Self, Mother, Nurse, TeacherMale, FriendGirl, FriendBoy, Dad, "
                                "PoliceOfficer, TeacherFemale or custom)");
}
