#pragma once
// What a continued game needs of the one that was interrupted, as plain data: the character, the
// guide, the three values, the dilemmas (pool, shown, must-happen), the learning flow on the map,
// the place on the map and the dilemmas it offered, the requirements completed, the guide's tutorials still to come, the
// research session keys and the questionnaire's drawn questions and answers. Content is named by
// asset name ("dilemmas/market_01"), the character's outfit and the guide by their index in the
// lists the scene authors. Written as one JSON object with a "version"; FromJson refuses anything
// else with a message that says what is wrong.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "game/character/Sex.h"
#include "game/core/LocationType.h"
#include "game/research/QuestionDAO.h"

namespace Crossway {

struct SavedGameState {
    static constexpr int VERSION = 1;

    struct Character {
        Sex sex = Sex::Male;
        std::string name;
        // Indices into the character controller's lists; -1 when nothing was selected.
        int boyHead = -1, boyUpperbody = -1, boyLowerbody = -1;
        int girlHead = -1, girlUpperbody = -1, girlLowerbody = -1;
        bool uniqueEnabled = false;
        // The picture of the chosen puppet, by media name; empty for none.
        std::string sprite;
    };

    struct Questionnaire {
        // Identifiers of the questions drawn for the run ("q<catalogue>_<alternative>"), in order.
        std::vector<std::string> questions;
        bool preAnswered = false;
        // The answer records made so far, in the order they were made.
        std::vector<QuestionDAO> records;
    };

    // The chapter scene the game was played in.
    std::string chapter;
    Character character;
    // Index into the game manager's GuidingCharacterImages; -1 when none was chosen.
    int guide = -1;
    // Friends, Family, Education.
    std::array<int, 3> values{50, 50, 50};
    std::vector<std::string> pool;
    std::vector<std::string> shown;
    std::vector<std::string> mustHappen;
    // The flow whose locations the map offers; empty when the map offers dilemmas.
    std::string learningFlow;
    LocationType location = LocationType::Home;
    // The dilemmas the map had lit, so a continued game offers the same places; empty for a fresh
    // draw (a file written before they were kept has none).
    struct Offer {
        LocationType location = LocationType::Home;
        std::string dilemma;
        bool operator==(const Offer&) const = default;
    };
    std::vector<Offer> offers;
    bool mapDragged = false;
    std::vector<std::string> requirementsCompleted;
    std::vector<std::string> tutorialsLeft;
    // The info window's tutorials already shown.
    std::vector<std::string> infoTutorialsShown;
    // "userId", "sessionId" and "timeStarted" as the login (and the answers since) left them.
    std::map<std::string, std::string> session;
    Questionnaire questionnaire;

    std::string ToJson() const;
    // Throws engine::ArgumentError naming what is wrong: not JSON, a newer or unknown version, a
    // missing or mistyped field.
    static SavedGameState FromJson(const std::string& text);
};

}  // namespace Crossway
