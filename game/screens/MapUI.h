#pragma once
// The village map: one icon per location, lit while it offers something, and the player's puppet
// walking the authored roads between them on game time. One map per main scene; isWalking is
// process-wide and read by the game manager before it opens content.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LocationType.h"
#include "game/screens/GameScreen.h"

class CharacterAnimation;

namespace Crossway {
class IOpenableContent;
class LearningFlow;
}

namespace Crossway::UI {

class LocationIcon;

// The map takes the drags of everything under it that has no drag handler of its own (the
// picture, the icons); the beginning of a drag is the map's drag (OnMapDragged). A scroll on the
// same object (the layout's) pans the picture with the same drags.
class MapUI : public GameScreen, public engine::IBeginDragHandler, public engine::IDragHandler {
public:
    // Run state or authored: the player's puppet on the map, placed under _character from the
    // template for the player's sex at the first opening when not authored.
    engine::Ref<::CharacterAnimation> MainCharacterAnimation;
    // The map has been dragged once.
    bool firstDrag = false;
    // ShowDilemmas has run since the map last opened.
    bool locationsShown = false;
    // True while the player's puppet walks to a tapped location (process-wide).
    static bool isWalking;

    // In order: time scale 1, camera zoom 10, the map music, MapOpened, PreQuestionnaire until the
    // first drag, the puppet (idle), every icon off and the prompt line emptied, the offers unless
    // noLocations, then the screen opens. A puppet that cannot be placed (no character controller,
    // no _character, a template without a CharacterAnimation) is warned about and the map opens
    // without it.
    void OpenMap(LearningFlow* learningFlow, bool noLocations);
    // Lights the icons of the flow's options (prompt line: its MapChoiceText) or, with no flow, of
    // the game manager's dilemmas (prompt line emptied); offers at the current location are
    // skipped, an offer with no icon on the map is warned about. No offer raises
    // PostQuestionnaire. Every community centre icon is then set to its ForceOpens.
    void ShowDilemmas(LearningFlow* learningFlow);
    // ShowDilemmas with no flow, unless this opening of the map already shows its offers: the guide
    // and the first drag both ask for them, and a second draw would light other icons besides.
    void OpenLocations();
    // Bound to the map's drag. The first call only: 2 s of game time later FirstMapDrag is raised,
    // then, once the info window is shut, the locations light up (CanvasController.OpenLocations).
    void OnMapDragged();
    // Turns every icon off. The icons of locationException (the tapped location) are spared as far
    // as LocationIcon::ShowAsDestination says: they take no tap and lose their active marker, but
    // keep their name and the description the tap has just written.
    void DisableLocationIcons(LocationType locationException);
    // The icons go dark; the walk starts when destination is not where the player stands (a walk
    // under way is replaced by the new one).
    void ChooseCharacterDestination(LocationType destination);
    // The first icon of that type, or nullptr.
    LocationIcon* GetLocationIconFromType(LocationType type) const;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

    LocationType CurrentLocation() const { return _currentLocation; }
    // The flow whose locations the map offers since it last opened; nullptr when it offers dilemmas.
    LearningFlow* OfferedFlow() const { return offeredFlow_; }
    // Puts the player at location without a walk, as a saved game had it: the marker stands on its
    // icon (when the map has one).
    void PlaceAt(LocationType location);
    // What the icons offer now, in icon order (lit icons only).
    std::vector<std::pair<LocationType, IOpenableContent*>> Offers() const;
    // The next ShowDilemmas without a flow lights these instead of drawing afresh (a continued game
    // shows the places it was left with); offers at the current location are skipped as usual.
    void RestoreOffers(std::vector<std::pair<LocationType, IOpenableContent*>> offers) { restoredOffers_ = std::move(offers); }
    float WalkSpeed() const { return _walkSpeed; }
    void SetWalkSpeed(float worldUnitsPerSecond) { _walkSpeed = worldUnitsPerSecond; }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    // Sets the time scale to 1.
    void Start() override;

private:
    friend struct MapUIAccess;  // the tests' view of the authored fields

    // Walks the road from the current location's icon to destination, segment by segment: each
    // frame the marker is placed at the segment's point t (0..1, z 0), then t grows by frame time /
    // segment length x _walkSpeed. End points are read each frame (positions of UI rectangles are
    // their pivots in screen pixels), so a map dragged during the walk carries the road with it.
    // With no road (or no start icon), or a _walkSpeed that is not above 0, the marker is put on
    // the destination icon at once with an error in the log, so the content still opens.
    engine::Routine WalkToDestionation(LocationType destination);
    engine::Routine FirstDragRoutine();
    void PlacePuppet();
    void ArriveWithoutWalk(LocationType destination, const std::string& why);

    std::vector<engine::Ref<LocationIcon>> _locationIcons;
    engine::Ref<engine::Text> _selectionTile;
    engine::Ref<engine::RectTransform> _character;
    LocationType _currentLocation = LocationType::Home;
    float _walkSpeed = 1;

    engine::RoutineHandle walk_;
    LearningFlow* offeredFlow_ = nullptr;
    std::vector<std::pair<LocationType, IOpenableContent*>> restoredOffers_;
};

}  // namespace Crossway::UI
