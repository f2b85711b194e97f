/*
 * Gathers the chapter scenes, reduces their databases to the distinct ones that are played, and
 * tests each against the maps of the scenes that share it. OfferedAtStart judges one dilemma for
 * one sex, and CheckPack turns a lack of dilemmas into reports on the database asset. A database
 * fails a sex only when none of its dilemmas pass, so a single suitable one is enough.
 */
#include "game/core/DilemmaDatabase.h"

#include <algorithm>
#include <string>

#include "engine/data/FieldVisitor.h"
#include "engine/data/PackCheck.h"
#include "game/core/ChapterScene.h"
#include "game/core/Dilemma.h"
#include "game/core/GameManager.h"
#include "game/screens/MapUI.h"
#include "game/core/Quiz.h"

namespace Crossway {

namespace {

// Whether the map can offer the dilemma as the game starts, to a player of that sex, on the maps
// of the chapters that play the database.
bool OfferedAtStart(const Dilemma& dilemma, bool girl, const std::vector<const ChapterScene*>& chapters) {
    if (!dilemma.AvailableFromStart || !(girl ? dilemma.FemaleAppropiate : dilemma.MaleAppropiate)) return false;
    // The place has to work on every map of every chapter: a dilemma at Home fails if just one map
    // starts the player at Home. With no chapters or maps, all_of is true and only the flags
    // decide.
    return std::all_of(chapters.begin(), chapters.end(), [&](const ChapterScene* chapter) {
        return std::all_of(chapter->maps.begin(), chapter->maps.end(), [&](const UI::MapUI* map) {
            return dilemma.Location != map->CurrentLocation() && map->GetLocationIconFromType(dilemma.Location);
        });
    });
}

}  // namespace

void DilemmaDatabase::CheckPack(const engine::PackCheckContext& context) {
    const std::vector<ChapterScene> chapters = ChapterScene::All(context);
    std::vector<const DilemmaDatabase*> played;
    for (const ChapterScene& chapter : chapters) {
        const DilemmaDatabase* database = chapter.manager->Database;
        // Scenes may share one database; comparing pointers checks it, and reports on it, once.
        if (database && std::find(played.begin(), played.end(), database) == played.end()) {
            played.push_back(database);
        }
    }
    for (const DilemmaDatabase* database : played) {
        // Null entries do not count, so a list holding only nulls is reported as empty.
        if (std::none_of(database->AllDilemmas.begin(), database->AllDilemmas.end(),
                         [](const Dilemma* dilemma) { return dilemma != nullptr; })) {
            context.Report(*database, "/AllDilemmas",
                           "the dilemma database holds no dilemma, so the map never offers one: list the dilemmas "
                           "in AllDilemmas");
            // Without this, the girl and boy passes below would report the same empty list twice
            // more.
            continue;
        }
        // These pointers lead into chapters, which must not change while they are in use.
        std::vector<const ChapterScene*> playing;
        for (const ChapterScene& chapter : chapters) {
            if (chapter.manager->Database == database) playing.push_back(&chapter);
        }
        for (const bool girl : {true, false}) {
            const bool offered = std::any_of(database->AllDilemmas.begin(), database->AllDilemmas.end(),
                                             [&](const Dilemma* dilemma) {
                                                 return dilemma && OfferedAtStart(*dilemma, girl, playing);
                                             });
            if (offered) continue;
            std::string where = "at a place with an icon on the map";
            // The hint names only the first map's starting place and is left out when there is
            // none.
            if (!playing.empty() && !playing.front()->maps.empty()) {
                where += ", other than " + engine::EnumName(playing.front()->maps.front()->CurrentLocation()) +
                         " where the player starts";
            }
            context.Report(*database, "/AllDilemmas",
                           std::string("no dilemma of the database can be offered to a ") + (girl ? "girl" : "boy") +
                               " when the game starts, so the map shows nothing to do: make at least one "
                               "AvailableFromStart, " + (girl ? "FemaleAppropiate" : "MaleAppropiate") + " and " + where);
        }
    }
}

// DilemmaPool is run state made from AllDilemmas by the game manager; it is not authored.
void DilemmaDatabase::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("AllDilemmas", AllDilemmas);
    visitor.Field("AllQuizzes", AllQuizzes);
}

}  // namespace Crossway
