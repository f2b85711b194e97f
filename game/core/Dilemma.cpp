/*
 * Implements a dilemma's text access, opening and field list, and the pack checks for dilemmas.
 * CheckPack gathers the chapters once, checks each dilemma's location and choices against them,
 * and hands the same chapters to CheckOffered. That second check combines the databases, win
 * dilemmas and choice triggers to find dilemmas that no map location would offer. The string
 * helpers feed ToString, which the warnings use to identify a dilemma.
 */
#include "game/core/Dilemma.h"

#include <set>

#include "engine/base/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/PackCheck.h"
#include "game/core/CanvasController.h"
#include "game/core/ChapterScene.h"
#include "game/core/ContentLinks.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/GameManager.h"
#include "game/core/QuestionnaireRequirement.h"
#include "game/core/TopicInformation.h"
#include "game/speech/TextWithSpeech.h"

namespace Crossway {

// DilemmaDescription only decides which warning is logged and is never returned in place of the
// missing text. ToString reads the plain string, so logging cannot lead back into this method.
TextWithSpeech* Dilemma::DilemmaDescriptionText() const {
    if (dilemmaDescriptionText) return dilemmaDescriptionText;
    if (DilemmaDescription.empty()) {
        engine::Log::Warning("Dilemma Description is empty for " + ToString());
    } else {
        engine::Log::Warning("No Dilemma Description set for " + ToString());
    }
    return nullptr;
}

// Logs on each call while the flag is set, so a caller that polls it repeats the warning.
bool Dilemma::debugForceShow() const {
    if (!_debugForceShow) return false;
    engine::Log::Warning("<b>Force Showing Dilemma:</b> " + Name());
    return true;
}

// Accepts null. A comment of Oh no gives "Reaction: Oh no", with the quotes and the closing comma
// included, while an empty comment adds nothing at all.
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
    // Without reactions or a topic, two blanks stand before "Choice2: and the text ends in a comma
    // and a blank.
    return "'" + Name() + "', " + engine::EnumName(Location) + ", \"" + DilemmaDescription + "\", \"Choice1: " +
           FirstChoice.ToString() + "\", " + ChoiceReactionToString(&FirstChoice) + " \"Choice2: " +
           SecondChoice.ToString() + "\"," + ChoiceReactionToString(&SecondChoice) + " " + TopicToText();
}

void Dilemma::Open() {
    // Raised before the screen is opened, so listeners are told first.
    GameManager::OnGameEvent.Invoke(GameEvent::DilemmaOpen);
    CanvasController::OpenDilemma(this);
}

void Dilemma::CheckPack(const engine::PackCheckContext& context) {
    const std::vector<ChapterScene> chapters = ChapterScene::All(context);
    for (const Dilemma* dilemma : context.AssetsOf<Dilemma>()) {
        // With no chapters this loop does nothing, but the choices below are still checked.
        for (const ChapterScene& chapter : chapters) {
            chapter.CheckMapIcon(context, *dilemma, "/Location", dilemma->Location, "the dilemma is asked at");
        }
        dilemma->FirstChoice.CheckPack(context, chapters, *dilemma, "/FirstChoice");
        dilemma->SecondChoice.CheckPack(context, chapters, *dilemma, "/SecondChoice");
    }
    CheckOffered(context, chapters);
}

void Dilemma::CheckOffered(const engine::PackCheckContext& context, const std::vector<ChapterScene>& chapters) {
    if (chapters.empty()) return;  // nothing plays dilemmas: the database check says so
    const ContentLinks links(context);
    // triggered can also hold nullptr, from choices and wins that name no dilemma. That is
    // harmless, as only existing dilemmas are looked up in it.
    std::set<const Dilemma*> listed, triggered;
    std::set<const DilemmaDatabase*> played;
    std::string databases;
    for (const ChapterScene& chapter : chapters) {
        // Win dilemmas join the pool once the dilemmas that must happen are done.
        for (const GameManager::WinDilemma& win : chapter.manager->WinDilemmas) triggered.insert(win.WinningDilemma);
        const DilemmaDatabase* database = chapter.manager->Database;
        // A database shared by several chapters is read and named once. The win dilemmas are
        // collected before this line, so those of each chapter still count.
        if (!database || !played.insert(database).second) continue;
        // Builds the list for the message: databases A and B give "A" or "B", each in quotes.
        databases += (databases.empty() ? "\"" : " or \"") + database->Name() + "\"";
        listed.insert(database->AllDilemmas.begin(), database->AllDilemmas.end());
    }
    const std::vector<Dilemma*> all = context.AssetsOf<Dilemma>();
    for (const Dilemma* dilemma : all) {
        // The triggers of every dilemma count, including those of a dilemma that is itself not
        // offered.
        triggered.insert(dilemma->FirstChoice.TriggersDilemma);
        triggered.insert(dilemma->SecondChoice.TriggersDilemma);
    }
    const std::string never = ", so no location ever offers it";
    for (const Dilemma* dilemma : all) {
        // Unreached content is the reach check's; content that opens it directly needs no map.
        if (!links.Reached(*dilemma) || links.Opened(*dilemma)) continue;
        // A dilemma outside the pool needs a trigger. One inside it needs either
        // AvailableFromStart or a trigger. So a listed dilemma with AvailableFromStart false that
        // some choice triggers gets neither of the two warnings.
        const bool inPool = listed.count(dilemma) > 0;
        if (!inPool && !triggered.count(dilemma)) {
            context.Warn(*dilemma, "",
                         "the dilemma is in no dilemma database a chapter plays" +
                             (databases.empty() ? std::string() : " (" + databases + ")") +
                             " and no choice or win brings it in" + never + ": add it to the database's AllDilemmas, "
                             "or name it in a choice's TriggersDilemma or OpensContent");
        } else if (inPool && !dilemma->AvailableFromStart && !triggered.count(dilemma)) {
            context.Warn(*dilemma, "/AvailableFromStart",
                         "the dilemma is held back (AvailableFromStart is false) and no choice's TriggersDilemma "
                         "or GameManager's WinDilemmas brings it in" + never +
                             ": set AvailableFromStart to true, or name it in the TriggersDilemma of the choice it "
                             "should follow");
        }
        // Independent of the pool test, so one dilemma can get this warning as well as one of
        // those above.
        if (!dilemma->MaleAppropiate && !dilemma->FemaleAppropiate) {
            context.Warn(*dilemma, "/MaleAppropiate",
                         "MaleAppropiate and FemaleAppropiate are both false, so it is offered to no player: set "
                         "the one for the players it is meant for (a player of sex Other counts as male)");
        }
    }
}

// The checks report under paths such as "/Location" and "/AvailableFromStart", which repeat these
// names, so a rename has to be made in both places. LinkCollector finds references through this
// method too: a reference field left out here would make its target look unreached.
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
