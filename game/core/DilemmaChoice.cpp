#include "game/core/DilemmaChoice.h"

#include "engine/base/Log.h"
#include "game/core/Dilemma.h"
#include "game/speech/Localization.h"
#include "game/speech/TextWithSpeech.h"

namespace Crossway {

void DilemmaChoice::AffectedValue::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("ValueType", ValueType);
    visitor.Field("Value", Value);
}

TextWithSpeech* DilemmaChoice::ChoiceTextWithSpeech() const {
    if (choiceTextWithSpeech) return choiceTextWithSpeech;
    if (ChoiceText.empty()) {
        engine::Log::Warning("Choice Text is empty for " + ToString());
    } else {
        engine::Log::Warning("No Choice Text set for " + ToString());
    }
    return nullptr;
}

TextWithSpeech* DilemmaChoice::ReactionCommentWithSpeech() {
    if (ReactionComment.empty()) return nullptr;
    // A miss is not cached: the comment is looked up (and warned about) again on the next read.
    if (!reactionCommentWithSpeech) reactionCommentWithSpeech = Localization::FindTextObject(ReactionComment, false, nullptr);
    return reactionCommentWithSpeech;
}

bool DilemmaChoice::IsGoodChoice() const {
    if (AffectedValues.empty()) return false;
    for (const AffectedValue& affected : AffectedValues) {
        if (affected.Value <= 0) return false;
    }
    return true;
}

std::string DilemmaChoice::TriggersDillemmaText() const {
    if (!TriggersDilemma) return "";
    return "(triggers dilemma: " + TriggersDilemma->Name() + ")";
}

std::string DilemmaChoice::ToString() const { return ChoiceText + TriggersDillemmaText(); }

void DilemmaChoice::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("ChoiceText", ChoiceText);
    visitor.Field("choiceTextWithSpeech", choiceTextWithSpeech);
    visitor.Field("PositiveChoice", PositiveChoice);
    visitor.Field("StartMinigame", StartMinigame);
    visitor.Field("ReactionComment", ReactionComment);
    visitor.Field("reactionCommentWithSpeech", reactionCommentWithSpeech);
    visitor.Field("ReactionToChoice", ReactionToChoice);
    visitor.Field("AffectedValues", AffectedValues);
    visitor.Field("TriggersDilemma", TriggersDilemma);
    visitor.Field("OpensContent", OpensContent);
}

}  // namespace Crossway
