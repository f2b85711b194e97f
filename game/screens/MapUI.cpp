#include "game/screens/MapUI.h"

#include "engine/base/Errors.h"
#include "engine/data/FieldVisitor.h"
#include "game/core/GameManager.h"

// The map's icons, roads and walk are built with the map screen; until then the map opens as a
// plain screen and every operation that needs the icons says so.
namespace Crossway::UI {

bool MapUI::isWalking = false;

namespace {

[[noreturn]] void NotBuilt(const char* operation) {
    throw engine::NotImplementedError(std::string("MapUI.") + operation + " is built with the map screen");
}

}  // namespace

void MapUI::OpenMap(LearningFlow* learningFlow, bool noLocations) {
    (void)learningFlow;
    (void)noLocations;
    GameManager::OnGameEvent.Invoke(GameEvent::MapOpened);
    Open();
}

void MapUI::ShowDilemmas(LearningFlow* learningFlow) {
    (void)learningFlow;
    NotBuilt("ShowDilemmas");
}

void MapUI::OnMapDragged() { NotBuilt("OnMapDragged"); }

void MapUI::DisableLocationIcons(LocationType locationException) {
    (void)locationException;
    NotBuilt("DisableLocationIcons");
}

void MapUI::ChooseCharacterDestination(LocationType destination) {
    (void)destination;
    NotBuilt("ChooseCharacterDestination");
}

void MapUI::Fields(engine::FieldVisitor& visitor) { GameScreen::Fields(visitor); }

}  // namespace Crossway::UI
