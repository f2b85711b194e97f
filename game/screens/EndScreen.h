#pragma once
// The game-over screen: a text for the value that ended the game and a close button that quits.
#include "game/core/GameValueType.h"
#include "game/screens/GameScreen.h"

namespace Crossway::UI {

class EndScreen : public GameScreen {
public:
    void ShowGameOver(GameValueType type, bool win);

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Crossway::UI
