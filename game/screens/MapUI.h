#pragma once
// The village map: one icon per location, the player's puppet walking the roads between them.
#include "engine/core/Routine.h"
#include "game/core/LocationType.h"
#include "game/screens/GameScreen.h"

namespace Crossway {
class LearningFlow;
}

namespace Crossway::UI {

class MapUI : public GameScreen {
public:
    // True while the player's puppet walks to a tapped location (process-wide).
    static bool isWalking;

    void OpenMap(LearningFlow* learningFlow, bool noLocations);
    void ShowDilemmas(LearningFlow* learningFlow);
    void OnMapDragged();
    void DisableLocationIcons(LocationType locationException);
    void ChooseCharacterDestination(LocationType destination);

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Crossway::UI
