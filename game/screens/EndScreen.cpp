#include "game/screens/EndScreen.h"

#include "engine/base/Errors.h"
#include "engine/data/FieldVisitor.h"

// The game-over texts and the quit button are built with the end screens; until then showing the
// screen says so.
namespace Crossway::UI {

void EndScreen::ShowGameOver(GameValueType type, bool win) {
    (void)type;
    (void)win;
    throw engine::NotImplementedError("EndScreen.ShowGameOver is built with the end screens");
}

void EndScreen::Fields(engine::FieldVisitor& visitor) { GameScreen::Fields(visitor); }

}  // namespace Crossway::UI
