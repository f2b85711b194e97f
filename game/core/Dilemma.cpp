#include "game/core/Dilemma.h"

#include "engine/base/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/PackCheck.h"
#include "game/core/CanvasController.h"
#include "game/core/ChapterScene.h"
#include "game/core/GameManager.h"
#include "game/core/QuestionnaireRequirement.h"
#include "game/core/TopicInformation.h"
#include "game/speech/TextWithSpeech.h"

namespace Crossway {

TextWithSpeech* Dilemma::DilemmaDescriptionText() const {
    if (dilemmaDescriptionText) return dilemmaDescriptionText;
    if (DilemmaDescription.empty()) {
        engine::Log::Warning("Dilemma Description is empty for " + ToString());
    } else {
        engine::Log::Warning("No Dilemma Description set for " + ToString());
    }
    return nullptr;
}

bool Dilemma::debugForceShow() const {
    if (!_debugForceShow) return false;
    engine::Log::Warning("<b>Force Showing Dilemma:</b> " + Name());
    return true;
}

std::string Dilemma::ChoiceReactionToString(const DilemmaChoice* choice) {
    if (!choice || choice->ReactionComment.empty()) return "";
    return "\"Reaction: " + choice->ReactionComment + "\",";
}

std::string Dilemma::TopicToText() const {
    if (!TopicInformation) return "";
    return "(TopicInfo: " + TopicInformation->Name() + ")";
}

// The form is fixed down to its quote marks and blanks, unbalanced as they are.
std::string Dilemma::ToString() const {
    return "'" + Name() + "', " + engine::EnumName(Location) + ", \"" + DilemmaDescription + "\", \"Choice1: " +
           FirstChoice.ToString() + "\", " + ChoiceReactionToString(&FirstChoice) + " \"Choice2: " +
           SecondChoice.ToString() + "\"," + ChoiceReactionToString(&SecondChoice) + " " + TopicToText();
}

void Dilemma::Open() {
    GameManager::OnGameEvent.Invoke(GameEvent::DilemmaOpen);
    CanvasController::OpenDilemma(this);
}

void Dilemma::CheckPack(const engine::PackCheckContext& context) {
    const std::vector<ChapterScene> chapters = ChapterScene::All(context);
    for (const Dilemma* dilemma : context.AssetsOf<Dilemma>()) {
        for (const ChapterScene& chapter : chapters) {
            chapter.CheckMapIcon(context, *dilemma, "/Location", dilemma->Location, "the dilemma is asked at");
        }
        dilemma->FirstChoice.CheckPack(context, chapters, *dilemma, "/FirstChoice");
        dilemma->SecondChoice.CheckPack(context, chapters, *dilemma, "/SecondChoice");
    }
}

void Dilemma::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("completesRequirement", completesRequirement);
    visitor.Field("_debugForceShow", _debugForceShow);
    visitor.Field("TopicInformation", TopicInformation);
    visitor.Field("Location", Location);
    visitor.Field("WhoIsAsking", WhoIsAsking);
    visitor.Field("customCharacter", customCharacter);
    visitor.Field("DilemmaDescription", DilemmaDescription);
    visitor.Field("dilemmaDescriptionText", dilemmaDescriptionText);
    visitor.Field("FirstChoice", FirstChoice);
    visitor.Field("SecondChoice", SecondChoice);
    visitor.Field("AvailableFromStart", AvailableFromStart);
    visitor.Field("HasBeenShown", HasBeenShown);
    visitor.Field("RecurringDilemma", RecurringDilemma);
    visitor.Field("DilemmaHasToHappen", DilemmaHasToHappen);
    visitor.Field("MaleAppropiate", MaleAppropiate);
    visitor.Field("FemaleAppropiate", FemaleAppropiate);
}

}  // namespace Crossway
