/*
 * Shows how the game ended and offers the way out. ShowGameOver finds the text for the deciding
 * value, connects the close button and only then opens the screen and clears GameStarted.
 */
#include "game/screens/EndScreen.h"

#include "engine/base/Log.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/FieldVisitor.h"
#include "game/core/GameManager.h"

namespace Crossway::UI {

void EndScreen::GameEndDescription::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("TriggerType", TriggerType);
    visitor.Field("Description", Description);
}

void EndScreen::ShowGameOver(GameValueType type, bool win) {
    std::string description;
    // The first entry for the value wins. Without one the empty string is still set, which clears
    // a text left on the label.
    for (const GameEndDescription& entry : win ? GameWinDescriptions : GameLossDescriptions) {
        if (entry.TriggerType == type) {
            description = entry.Description;
            break;
        }
    }
    if (engine::Text* label = GameOverDescription.Get()) {
        label->SetText(description);
    } else {
        engine::Log::Warning("The EndScreen on '" + Path() + "' has no GameOverDescription; the game-over text for " +
                             engine::EnumName(type) + " is not shown");
    }

    if (engine::Button* close = CloseButton.Get()) {
        // One more each time the screen shows; quitting is a request the program takes once.
        close->onClick.AddListener(*this, [] { GameManager::CloseApp(); });
    } else {
        engine::Log::Warning("The EndScreen on '" + Path() + "' has no CloseButton; the player cannot quit from it");
    }

    // Always the main screen, whatever ChildWindow says.
    ChildWindow = false;
    Open();
    // DilemmaUI::Choice tests this flag after its waits, so an answer still pending no longer
    // opens content, a dilemma or the map over this screen.
    GameManager::GameStarted = false;
}

void EndScreen::Fields(engine::FieldVisitor& visitor) {
    GameScreen::Fields(visitor);
    visitor.Field("GameOverDescription", GameOverDescription);
    visitor.Field("GameLossDescriptions", GameLossDescriptions);
    visitor.Field("GameWinDescriptions", GameWinDescriptions);
    visitor.Field("CloseButton", CloseButton);
}

}  // namespace Crossway::UI
