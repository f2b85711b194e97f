#pragma once
// The game-over screen: opened as the main screen for the value that ended the game, it shows that
// value's text and ends the game (GameManager::GameStarted false); its close button quits the
// application through GameManager::CloseApp.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "game/core/GameValueType.h"
#include "game/screens/GameScreen.h"

namespace Crossway::UI {

class EndScreen : public GameScreen {
public:
    struct GameEndDescription {
        GameValueType TriggerType = GameValueType::Friends;
        std::string Description;
        void Fields(engine::FieldVisitor& visitor);
    };

    engine::Ref<engine::Text> GameOverDescription;
    std::vector<GameEndDescription> GameLossDescriptions;
    std::vector<GameEndDescription> GameWinDescriptions;
    engine::Ref<engine::Button> CloseButton;

    // The first description of the value (win or loss list) is shown, empty when there is none;
    // the quit action joins the close button (once per call: a press still quits once); the screen
    // opens as the main screen; the game is over. A missing label or button is warned about and the
    // screen opens without it.
    void ShowGameOver(GameValueType type, bool win);

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Crossway::UI
