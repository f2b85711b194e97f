/*
 * Opens a screen by its authored name and checks such names ahead of play. Open hands the name to
 * CanvasController, and CheckPack asks that same class which names it knows. A name is checked in
 * two stages: first that it is known at all, then that each chapter's CanvasController has the
 * screen set.
 */
#include "game/core/GenericGameScreen.h"

#include "engine/data/CloseMatches.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/PackCheck.h"
#include "game/core/CanvasController.h"
#include "game/core/ChapterScene.h"

void GenericGameScreen::Open() { Crossway::CanvasController::OpenGameScreen(_gameScreenToOpen); }

void GenericGameScreen::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("_location", _location);
    visitor.Field("_gameScreenToOpen", _gameScreenToOpen);
}

void GenericGameScreen::CheckPack(const engine::PackCheckContext& context) {
    using Crossway::CanvasController;
    const std::vector<Crossway::ChapterScene> chapters = Crossway::ChapterScene::All(context);
    const std::vector<std::string> known = CanvasController::GameScreenNames();
    for (const GenericGameScreen* screen : context.AssetsOf<GenericGameScreen>()) {
        const std::string& name = screen->_gameScreenToOpen;
        // Gives the name of the CanvasController field that holds the screen, or null for an
        // unknown name. The last report below quotes it so the author knows which field to set.
        const char* field = CanvasController::GameScreenField(name);
        if (!field) {
            std::string list;
            // Each name brings its own quotes and all but the first a leading comma, so A and B
            // give "A", "B".
            for (const std::string& each : known) list += (list.empty() ? "\"" : ", \"") + each + "\"";
            context.Report(*screen, "/_gameScreenToOpen",
                           "no game screen is named \"" + name + "\"" + engine::DidYouMean(name, known) +
                               ": the screen manager opens " + list);
            // Must skip the chapter loop: field is null here, and the message there appends it to
            // a string.
            continue;
        }
        for (const Crossway::ChapterScene& chapter : chapters) {
            // Tested first because the next branch dereferences screens. Each chapter gets its own
            // report.
            if (!chapter.screens) {
                context.Report(*screen, "/_gameScreenToOpen",
                               "opens the game screen \"" + name + "\", but " + chapter.source->file +
                                   " has no CanvasController to open it: add one to the scene's canvas");
            } else if (!chapter.screens->HasGameScreen(name)) {
                context.Report(*screen, "/_gameScreenToOpen",
                               "opens the game screen \"" + name + "\", but " + chapter.Describe(*chapter.screens) +
                                   " has no " + field + ": set it to the screen's object");
            }
        }
    }
}
