/*
 * Implements one answer of a dilemma: its texts, its rating as good or not, its fields, and the
 * checks that its references work in the pack. The spoken answer text is a stored reference, while
 * the spoken reaction is found by its words in the text catalogue and then kept. CheckPack is
 * called by the owning dilemma and tests the opened content, the minigame and the reaction
 * comment, the last two once per chapter.
 */
#include "game/core/DilemmaChoice.h"

#include "engine/base/Log.h"
#include "engine/data/CloseMatches.h"
#include "engine/data/PackCheck.h"
#include "game/core/ChapterScene.h"
#include "game/core/Dilemma.h"
#include "game/core/GameManager.h"
#include "game/speech/Localization.h"
#include "game/speech/LocalizationDb.h"
#include "game/speech/TextWithSpeech.h"

namespace Crossway {

void DilemmaChoice::AffectedValue::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("ValueType", ValueType);
    visitor.Field("Value", Value);
}

// ChoiceText serves only to choose the warning and is not a fallback. ToString reads it directly,
// so the warning does not call this method again.
TextWithSpeech* DilemmaChoice::ChoiceTextWithSpeech() const {
    if (choiceTextWithSpeech) return choiceTextWithSpeech;
    if (ChoiceText.empty()) {
        engine::Log::Warning("Choice Text is empty for " + ToString());
    } else {
        engine::Log::Warning("No Choice Text set for " + ToString());
    }
    return nullptr;
}

// Not const, because a successful lookup is stored in the choice. From then on the stored text is
// returned even if ReactionComment changes to other words; an empty comment gives nullptr
// regardless of what is stored.
TextWithSpeech* DilemmaChoice::ReactionCommentWithSpeech() {
    if (ReactionComment.empty()) return nullptr;
    // A miss is not cached: the comment is looked up (and warned about) again on the next read.
    if (!reactionCommentWithSpeech) reactionCommentWithSpeech = Localization::FindTextObject(ReactionComment, false, nullptr);
    return reactionCommentWithSpeech;
}

// Good means at least one affected value and all of them above zero: 5 and 3 give true, 5 and 0
// give false, and an empty list gives false. PositiveChoice plays no part.
bool DilemmaChoice::IsGoodChoice() const {
    if (AffectedValues.empty()) return false;
    for (const AffectedValue& affected : AffectedValues) {
        if (affected.Value <= 0) return false;
    }
    return true;
}

// Uses the other dilemma's name and not its ToString, which would recurse without end when two
// dilemmas trigger each other.
std::string DilemmaChoice::TriggersDillemmaText() const {
    if (!TriggersDilemma) return "";
    return "(triggers dilemma: " + TriggersDilemma->Name() + ")";
}

std::string DilemmaChoice::ToString() const { return ChoiceText + TriggersDillemmaText(); }

// AffectedValues elements list their own fields in AffectedValue::Fields. TriggersDilemma and
// OpensContent must stay listed, since the reach check follows references found through here.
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

namespace Crossway {

// path is the choice's own field in owner, so a problem in the first choice is reported at
// "/FirstChoice/StartMinigame", for example.
void DilemmaChoice::CheckPack(const engine::PackCheckContext& context, const std::vector<ChapterScene>& chapters,
                              const Dilemma& owner, const std::string& path) const {
    IOpenableContent::CheckField(context, owner, path + "/OpensContent", OpensContent, "OpensContent");

    if (StartMinigame != MiniGame::None) {
        const std::string minigamePath = path + "/StartMinigame";
        const std::string minigame = engine::EnumName(StartMinigame);
        // The loop below has nothing to run over in this case, so the missing GameManager has to
        // be reported here.
        if (chapters.empty()) {
            context.Report(owner, minigamePath,
                           "the choice starts minigame " + minigame +
                               ", but no scene of the pack has a GameManager to start it: add one to the main scene");
        }
        for (const ChapterScene& chapter : chapters) {
            const GameManager& manager = *chapter.manager;
            // The touching quiz needs a screen set on the manager and not a scene, so the scene
            // tests are skipped for it.
            if (StartMinigame == MiniGame::Touching) {
                if (!manager.TouchingGameScreen) {
                    context.Report(owner, minigamePath,
                                   "the choice starts the touching quiz, but " + chapter.Describe(manager) +
                                       " has no TouchingGameScreen: set it to the touching quiz screen");
                }
                continue;
            }
            const auto [scene, field] = manager.MinigameScene(StartMinigame);
            // A null scene means the manager gives no scene field for this minigame, so there is
            // nothing to test. An empty name is different: the field exists but was not filled in.
            if (!scene) continue;
            if (scene->empty()) {
                context.Report(owner, minigamePath,
                               "the choice starts minigame " + minigame + ", but " + chapter.Describe(manager) +
                                   " has no " + field + ": set it to the name of the minigame's scene");
            } else if (!context.HasScene(*scene)) {
                // The name is set but not in pack.json, so the message adds close matches from the
                // pack's scene names to help with a misspelling.
                context.Report(owner, minigamePath,
                               "the choice starts minigame " + minigame + " but pack.json lists no scene \"" + *scene +
                                   "\" (the " + field + " of " + chapter.Describe(manager) + ")" +
                                   engine::DidYouMean(*scene, context.SceneNames()) +
                                   ": add the scene to pack.json or correct the name");
            }
        }
    }

    // An empty comment needs no catalogue, as ReactionCommentWithSpeech returns before any lookup.
    if (!ReactionComment.empty()) {
        const std::string commentPath = path + "/ReactionComment";
        for (const ChapterScene& chapter : chapters) {
            // The three tests depend on each other in order: the catalogue is read through the
            // Localization, and the text is searched only once the catalogue is known to exist.
            // Each chapter gets at most one of these reports per comment.
            if (!chapter.localization) {
                context.Report(owner, commentPath,
                               "the reaction comment is looked up in the text catalogue, but " + chapter.source->file +
                                   " has no Localization: add one with its LocalizationsDb");
            } else if (const LocalizationDb* catalogue = chapter.localization->LocalizationsDb; !catalogue) {
                context.Report(owner, commentPath,
                               "the reaction comment is looked up in the text catalogue, but " +
                                   chapter.Describe(*chapter.localization) + " has no LocalizationsDb: set it to the catalogue");
            } else if (!catalogue->FindsInEveryLanguage(ReactionComment, false)) {
                // The false in this search matches the one ReactionCommentWithSpeech passes in
                // play. Change them together, or the check will accept texts the game does not
                // look for.
                context.Report(owner, commentPath,
                               "the text catalogue \"" + catalogue->Name() + "\" (" + catalogue->SourceFile() +
                                   ") has no text \"" + ReactionComment +
                                   "\" that is not an answer: add a TextWithSpeech with this Text and IsAnswer false to "
                                   "its TextsWithSpeech, or correct the comment");
            }
        }
    }
}

}  // namespace Crossway
