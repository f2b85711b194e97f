#pragma once
// One question a character asks at a location, with two answers (a content asset). The game writes
// only HasBeenShown; nothing is saved.
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/TemplateRef.h"
#include "game/core/AskingCharacter.h"
#include "game/core/DilemmaChoice.h"
#include "game/core/IOpenableContent.h"
#include "game/core/LocationType.h"

class QuestionnaireRequirement;
class TopicInformation;
class TextWithSpeech;

namespace engine {
class PackCheckContext;
}

namespace Crossway {

class ChapterScene;

class Dilemma : public engine::Asset, public IOpenableContent {
public:
    using LocationType = Crossway::LocationType;
    using AskingCharacter = Crossway::AskingCharacter;

    QuestionnaireRequirement* completesRequirement = nullptr;
    bool _debugForceShow = false;
    ::TopicInformation* TopicInformation = nullptr;
    LocationType Location = LocationType::Home;
    AskingCharacter WhoIsAsking = AskingCharacter::Self;
    engine::TemplateRef customCharacter;
    std::string DilemmaDescription = "Do you want to create a new dilemma?";
    DilemmaChoice FirstChoice;
    DilemmaChoice SecondChoice;
    bool AvailableFromStart = true;
    bool HasBeenShown = false;
    bool RecurringDilemma = false;
    bool DilemmaHasToHappen = false;
    bool MaleAppropiate = true;
    bool FemaleAppropiate = true;

    // The stored text; without one a warning naming the dilemma, and nullptr.
    TextWithSpeech* DilemmaDescriptionText() const;
    void SetDilemmaDescriptionText(TextWithSpeech* text) { dilemmaDescriptionText = text; }
    // Logs "<b>Force Showing Dilemma:</b> <name>" when set.
    bool debugForceShow() const;

    static std::string ChoiceReactionToString(const DilemmaChoice* choice);
    std::string TopicToText() const;
    std::string ToString() const;

    LocationType GetLocation() const override { return Location; }
    std::string OpenText() const override { return ""; }
    // Raises DilemmaOpen, then opens the dilemma screen on this dilemma.
    void Open() override;
    IOpenableContent* OpenAfter() const override { return nullptr; }

    void Fields(engine::FieldVisitor& visitor) override;

    // Each dilemma's location has an icon on every chapter map, and both choices pass their check.
    // Warns about a dilemma the map can never offer (in no played database and never brought in by
    // a choice or as a win dilemma, held back and never brought in, or meant for no player) unless
    // a field that opens content holds it.
    static void CheckPack(const engine::PackCheckContext& context);

private:
    static void CheckOffered(const engine::PackCheckContext& context, const std::vector<ChapterScene>& chapters);

    TextWithSpeech* dilemmaDescriptionText = nullptr;
};

}  // namespace Crossway
