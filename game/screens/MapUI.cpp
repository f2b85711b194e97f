/*
 * Runs the village map: it opens the screen, puts offers on the location icons and walks the
 * player's marker to the place that was tapped. OpenMap clears every icon before ShowDilemmas
 * lights those with an offer; when it is told to show none, OpenLocations can do so later, for
 * instance after the first drag. A tap comes back through ChooseCharacterDestination, which
 * darkens the icons and starts WalkToDestionation. _currentLocation ties these steps together, as
 * it decides which offers are skipped and where a walk begins. The walking flag and sound belong
 * to the process and are managed by WalkState.
 */
#include "game/screens/MapUI.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Camera.h"
#include "game/anim/UiPosition.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/MainCharacterController.h"
#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/GenericGameScreen.h"
#include "game/core/LearningFlow.h"
#include "game/core/SavedGame.h"
#include "game/guide/UIInfoWindow.h"
#include "game/screens/LocationIcon.h"
#include "game/speech/AudioController.h"

namespace Crossway::UI {

// One flag for all maps, raised and lowered by WalkState.
bool MapUI::isWalking = false;

namespace {

constexpr float MAP_CAMERA_ZOOM = 10;      // half the view height, world units
constexpr double FIRST_DRAG_DELAY = 2.0;   // game seconds from the first drag to FirstMapDrag

// The walk that owns isWalking now; 0 when none. A walk's frame can be freed after its map has
// gone (a new game), so the bookkeeping that must outlive it is kept here.
unsigned activeWalk = 0;
// Raised before use, so the first walk is number 1 and 0 stays free to mean no walk.
unsigned walkCounter = 0;

// Ends the walk's process-wide state however the walk ends: arrival, replacement by another walk,
// the map deactivated or destroyed, or an error in the walk. Touches nothing of the map itself.
struct WalkState {
    unsigned walk;
    explicit WalkState(unsigned id) : walk(id) {
        activeWalk = walk;
        MapUI::isWalking = true;
        if (AudioController::Instance) AudioController::PlayWalkingSound();
    }
    ~WalkState() {
        // A replaced walk's frame may be freed after its successor has begun. Walk 3 then finds
        // activeWalk at 4 and leaves the flag and the sound to walk 4.
        if (activeWalk != walk) return;
        activeWalk = 0;
        MapUI::isWalking = false;
        // An exception leaving a destructor would end the program, so a failure to stop the sound
        // is only logged.
        try {
            if (AudioController::Instance) AudioController::StopWalkingSound();
        } catch (const std::exception& error) {
            engine::Log::Warning(std::string("the walking sound could not be stopped: ") + error.what());
        }
    }
    WalkState(const WalkState&) = delete;
    WalkState& operator=(const WalkState&) = delete;
};

// Drops the depth, so that distances and placements on the map depend on x and y alone.
engine::Vector3 Flat(const engine::Vector3& point) { return {point.x, point.y, 0}; }

}  // namespace

void MapUI::Start() { engine::Time::SetTimeScale(1); }

void MapUI::OpenMap(LearningFlow* learningFlow, bool noLocations) {
    // Waits counted in game seconds, such as the one after the first drag, would never end at a
    // time scale of 0.
    engine::Time::SetTimeScale(1);
    if (engine::Camera* camera = engine::Camera::Main()) camera->SetOrthographicSize(MAP_CAMERA_ZOOM);
    AudioController::ChangeBackgroundMusic(BackgroundMusic::Map);
    GameManager::OnGameEvent.Invoke(GameEvent::MapOpened);
    // Raised at each opening for as long as firstDrag is false; OnMapDragged sets it.
    if (!firstDrag) GameManager::OnGameEvent.Invoke(GameEvent::PreQuestionnaire);
    PlacePuppet();
    for (const engine::Ref<LocationIcon>& icon : _locationIcons) {
        // Removes offers left from an earlier opening and gives every icon its reference to this
        // map, without which a tap throws.
        if (icon) icon->SetActive(nullptr, this);
    }
    if (_selectionTile) _selectionTile->SetText("");
    // Stays false when noLocations is set, which is what lets a later OpenLocations fill the map.
    locationsShown = false;
    offeredFlow_ = noLocations ? nullptr : learningFlow;
    if (!noLocations) ShowDilemmas(learningFlow);
    Open();
    SavedGame::Save();
}

void MapUI::PlaceAt(LocationType location) {
    // A walk left running would pull the marker back onto its road in the next frame.
    if (walk_.IsRunning()) StopRoutine(walk_);
    _currentLocation = location;
    LocationIcon* target = GetLocationIconFromType(location);
    if (_character && target) UiPosition::SetWorld(*_character, Flat(UiPosition::World(target->GetTransform())));
}

// Creates the puppet under the marker on first need and keeps it for later openings. If that fails
// the map still opens, and the next opening tries again because MainCharacterAnimation is still
// unset.
void MapUI::PlacePuppet() {
    if (!MainCharacterAnimation) {
        try {
            const engine::TemplateRef& puppet = MainCharacterController::GetCharacterAnimationTemplate();
            if (!_character) {
                throw engine::MissingReferenceError("_character is not set: set it to the player's marker on the map");
            }
            engine::SceneObject& placed = engine::Instantiate(puppet, &_character->Owner());
            auto* animation = placed.GetComponentInChildren<::CharacterAnimation>(true);
            if (!animation) {
                throw engine::InvalidOperationError("the puppet template '" + puppet.Name() +
                                                    "' has no CharacterAnimation");
            }
            MainCharacterAnimation.Reset(animation);
        } catch (const engine::Error& error) {
            engine::Log::Warning("the map on '" + Path() + "' opens without the player's puppet: " +
                               engine::DescribeException(error));
            return;
        }
    }
    MainCharacterAnimation->Idle();
}

void MapUI::OpenLocations() {
    // Does nothing once offers are up, so a repeated call neither replaces them nor raises
    // PostQuestionnaire again.
    if (!locationsShown) ShowDilemmas(nullptr);
}

// Takes the offers from the first source that applies: the given flow, then the restored offers,
// then the active dilemmas from GameManager.
void MapUI::ShowDilemmas(LearningFlow* learningFlow) {
    locationsShown = true;
    std::vector<std::pair<LocationType, IOpenableContent*>> offers;
    if (learningFlow) {
        if (_selectionTile) _selectionTile->SetText(learningFlow->MapChoiceText);
        for (LearningFlow::LearningLocationOption& option : learningFlow->LearningLocationOptions) {
            // The icons keep pointers to the flow's own options, so the flow must outlive the
            // offer and its option list must not change meanwhile.
            offers.emplace_back(option.Location, &option);
        }
    } else {
        if (_selectionTile) _selectionTile->SetText("");
        if (!restoredOffers_.empty()) {
            // The exchange empties the list, so restored offers are used once and the next call
            // without a flow asks GameManager. A call with a flow leaves them waiting.
            offers = std::exchange(restoredOffers_, {});
        } else {
            for (const auto& [location, content] : GameManager::GetActiveDilemmas(_currentLocation)) {
                offers.emplace_back(location, content);
            }
        }
    }

    for (const auto& [location, content] : offers) {
        // The player is already there, so the offer gets no icon.
        if (location == _currentLocation) continue;
        LocationIcon* icon = GetLocationIconFromType(location);
        if (!icon) {
            engine::Log::Warning("the map on '" + Path() + "' has no icon for " + engine::EnumName(location) +
                                 ", so what is offered there cannot be reached: add one to _locationIcons");
            continue;
        }
        icon->SetActive(content, this);
    }
    // Looks at the offers as collected, not at the icons lit, so an offer that was skipped above
    // still holds the event back.
    if (offers.empty()) GameManager::OnGameEvent.Invoke(GameEvent::PostQuestionnaire);

    // Runs last so that the community centre shows its own ForceOpens, whatever was offered there;
    // without one its icon goes dark. The current location makes no difference here.
    for (const engine::Ref<LocationIcon>& icon : _locationIcons) {
        if (icon && icon->Type == LocationType::CommunityCenter) icon->SetActive(icon->ForceOpens, this);
    }
}

// Reads the offers back from the icons, in icon order. After a tap the list is empty, because
// DisableLocationIcons has cleared Opens on every icon.
std::vector<std::pair<LocationType, IOpenableContent*>> MapUI::Offers() const {
    std::vector<std::pair<LocationType, IOpenableContent*>> offers;
    for (const engine::Ref<LocationIcon>& icon : _locationIcons) {
        if (icon && icon->Opens) offers.emplace_back(icon->Type, icon->Opens);
    }
    return offers;
}

void MapUI::OnMapDragged() {
    if (firstDrag) return;
    // Set before the routine starts, so further drags during the delay do not start it again.
    firstDrag = true;
    StartRoutine(FirstDragRoutine());
}

engine::Routine MapUI::FirstDragRoutine() {
    co_await engine::WaitForSeconds(FIRST_DRAG_DELAY);
    GameManager::OnGameEvent.Invoke(GameEvent::FirstMapDrag);
    // The event comes first, so an info window opened in answer to it holds the locations back
    // until it is closed. With no window open the wait passes at once.
    co_await engine::WaitWhile([] { return UIInfoWindow::isOpened; });
    CanvasController::OpenLocations();
}

void MapUI::OnBeginDrag(engine::PointerEventData& eventData) {
    (void)eventData;
    OnMapDragged();
}

void MapUI::OnDrag(engine::PointerEventData& eventData) { (void)eventData; }

void MapUI::DisableLocationIcons(LocationType locationException) {
    for (const engine::Ref<LocationIcon>& icon : _locationIcons) {
        if (!icon) continue;
        // Every icon of this type keeps its name and description, while all others are reset
        // completely.
        if (icon->Type == locationException) {
            icon->ShowAsDestination();
        } else {
            icon->SetActive(nullptr, this);
        }
    }
}

void MapUI::ChooseCharacterDestination(LocationType destination) {
    // Comes before the check below, so a tap on the icon of the current place also takes the
    // offers off the map.
    DisableLocationIcons(destination);
    if (destination == _currentLocation) return;
    // _currentLocation moves only when a walk arrives, so a walk that replaces another sets out
    // from the last place reached, not from where the marker stands.
    if (walk_.IsRunning()) StopRoutine(walk_);
    walk_ = StartRoutine(WalkToDestionation(destination));
}

LocationIcon* MapUI::GetLocationIconFromType(LocationType type) const {
    for (const engine::Ref<LocationIcon>& icon : _locationIcons) {
        if (icon && icon->Type == type) return icon.Get();
    }
    return nullptr;
}

// The fallback for a walk that cannot be made. The log line is written first because it needs the
// old _currentLocation, which then changes even if the marker cannot be moved.
void MapUI::ArriveWithoutWalk(LocationType destination, const std::string& why) {
    engine::Log::Error("the map on '" + Path() + "' cannot walk from " + engine::EnumName(_currentLocation) +
                       " to " + engine::EnumName(destination) + ": " + why +
                       "; the character is put there without walking");
    _currentLocation = destination;
    LocationIcon* target = GetLocationIconFromType(destination);
    if (_character && target) {
        UiPosition::SetWorld(*_character, Flat(UiPosition::World(target->GetTransform())));
    }
}

// Checks everything the walk needs before WalkState exists, so a walk that cannot start never
// raises isWalking or plays the sound.
engine::Routine MapUI::WalkToDestionation(LocationType destination) {
    LocationIcon* startIcon = GetLocationIconFromType(_currentLocation);
    if (!startIcon) {
        ArriveWithoutWalk(destination, "no icon in _locationIcons stands for the place the character is at");
        co_return;
    }
    const std::vector<engine::Ref<engine::RectTransform>>* road = startIcon->GetPathTo(destination);
    if (!road || road->empty()) {
        ArriveWithoutWalk(destination, "the icon on '" + startIcon->Path() + "' has no road (Paths) there");
        co_return;
    }
    if (std::any_of(road->begin(), road->end(), [](const auto& point) { return !point; })) {
        ArriveWithoutWalk(destination, "a point of the road on '" + startIcon->Path() + "' is not set");
        co_return;
    }
    // The negated comparison also catches NaN, and isfinite rules out an infinite speed.
    if (!(_walkSpeed > 0) || !std::isfinite(_walkSpeed)) {
        ArriveWithoutWalk(destination, "_walkSpeed is " + std::to_string(_walkSpeed) + ", it must be above 0");
        co_return;
    }
    if (!_character) {
        ArriveWithoutWalk(destination, "_character is not set: set it to the player's marker on the map");
        co_return;
    }

    const engine::Ref<LocationIcon> start(startIcon);
    // A copy, because the routine is suspended between frames and the pointer from GetPathTo leads
    // into the icon's own list.
    const std::vector<engine::Ref<engine::RectTransform>> points = *road;
    // Lives in the routine's frame, so stopping the walk cleans up as well as arriving does.
    WalkState walking(++walkCounter);
    if (MainCharacterAnimation) MainCharacterAnimation->Walk();

    // The first stretch leads from the start icon to point 0, and each later one from point k - 1
    // to point k.
    for (size_t k = 0; k < points.size(); ++k) {
        float t = 0;
        while (t < 1) {
            // The ends are read every frame so a map moved during the walk carries the road along.
            const engine::Vector3 from =
                Flat(UiPosition::World(k == 0 ? start->GetTransform() : static_cast<engine::Transform&>(*points[k - 1])));
            const engine::Vector3 to = Flat(UiPosition::World(*points[k]));
            const engine::Vector3 step = to - from;
            UiPosition::SetWorld(*_character, from + step * std::clamp(t, 0.0f, 1.0f));
            const float length = std::sqrt(step.x * step.x + step.y * step.y);
            // Dividing by the length keeps the speed equal on short and long stretches: at length
            // 200, speed 100 and 0.02 s per frame, t grows by 0.01, so the stretch takes 2 s. A
            // stretch of length 0 is finished at once instead of dividing by zero.
            t = length > 0 ? t + engine::Time::DeltaTime() / length * _walkSpeed : 1;
            co_await engine::EndOfFrame();
        }
    }

    // Reached only after the last stretch; a walk stopped earlier leaves the location at its
    // starting place.
    _currentLocation = destination;
    if (MainCharacterAnimation) MainCharacterAnimation->Idle();
    // isWalking false and the walking sound stopped, when `walking` ends here.
}

void MapUI::Fields(engine::FieldVisitor& visitor) {
    // The base call keeps Holder and the other screen fields among those visited.
    GameScreen::Fields(visitor);
    visitor.Field("_locationIcons", _locationIcons);
    visitor.Field("_selectionTile", _selectionTile);
    visitor.Field("_character", _character);
    visitor.Field("_currentLocation", _currentLocation);
    visitor.Field("_walkSpeed", _walkSpeed);
    visitor.Field("MainCharacterAnimation", MainCharacterAnimation);
}

}  // namespace Crossway::UI
