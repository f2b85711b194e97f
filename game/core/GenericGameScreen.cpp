#include "game/core/GenericGameScreen.h"

#include "engine/data/FieldVisitor.h"
#include "game/core/CanvasController.h"

void GenericGameScreen::Open() { Crossway::CanvasController::OpenGameScreen(_gameScreenToOpen); }

void GenericGameScreen::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("_location", _location);
    visitor.Field("_gameScreenToOpen", _gameScreenToOpen);
}
