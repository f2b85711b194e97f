#pragma once
// One answer of a dilemma (a record owned by it): its text, the value changes it makes, and what it
// triggers, starts or opens afterwards.
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/FieldVisitor.h"
#include "game/core/GameValueType.h"
#include "game/core/MiniGame.h"

class TextWithSpeech;

namespace engine {
class PackCheckContext;
}

namespace Crossway {

class ChapterScene;
class Dilemma;

class DilemmaChoice {
public:
    ENGINE_NESTED_ENUM(ReactionType, Indifferent = 0, Positive = 1, Negative = 2)

    struct AffectedValue {
        GameValueType ValueType = GameValueType::Friends;
        int Value = 0;  // signed change
        void Fields(engine::FieldVisitor& visitor);
    };

    std::string ChoiceText = "Definitely Maybe!";
    bool PositiveChoice = false;
    MiniGame StartMinigame = MiniGame::None;
    std::string ReactionComment;
    ReactionType ReactionToChoice = ReactionType::Indifferent;
    std::vector<AffectedValue> AffectedValues;
    Dilemma* TriggersDilemma = nullptr;
    // Any content asset; it must be openable content when the choice is answered.
    engine::Asset* OpensContent = nullptr;

    // The stored text; without one a warning naming the choice, and nullptr.
    TextWithSpeech* ChoiceTextWithSpeech() const;
    void SetChoiceTextWithSpeech(TextWithSpeech* text) { choiceTextWithSpeech = text; }
    // Looked up through Localization::FindTextObject and cached once found; a miss is looked up (and
    // warned about) again on the next call. nullptr for an empty comment.
    TextWithSpeech* ReactionCommentWithSpeech();
    // Every value change is above 0 (and there is at least one).
    bool IsGoodChoice() const;

    std::string TriggersDillemmaText() const;
    std::string ToString() const;

    void Fields(engine::FieldVisitor& visitor);

    // The pack check of the choice at path inside owner (Dilemma::CheckPack): what it opens can be
    // opened, the minigame it starts has its scene or screen, and its reaction comment is in the
    // text catalogue of every chapter scene.
    void CheckPack(const engine::PackCheckContext& context, const std::vector<ChapterScene>& chapters,
                   const Dilemma& owner, const std::string& path) const;

private:
    TextWithSpeech* choiceTextWithSpeech = nullptr;
    TextWithSpeech* reactionCommentWithSpeech = nullptr;
};

}  // namespace Crossway
