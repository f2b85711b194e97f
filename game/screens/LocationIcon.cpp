/*
 * Handles one icon's states and its tap. A map calls SetActive to light or darken the icon and to
 * leave a reference to itself; a tap then runs ClickedLocation, which hands the content to
 * GameManager and the destination back to that map. The map answers by calling ShowAsDestination
 * on the icon, so Opens is already empty when the tap handler returns.
 */
#include "game/screens/LocationIcon.h"

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "game/core/GameManager.h"
#include "game/core/GenericGameScreen.h"
#include "game/screens/MapUI.h"
#include "game/speech/Util.h"

namespace Crossway::UI {

namespace {

constexpr float OPEN_DELAY = 2.0f;  // game seconds from the tap to the content

// The message names the icon, the empty field and what belongs in it, so that the content can be
// corrected from the log alone.
template <class T>
T& Required(const engine::Ref<T>& field, const LocationIcon& icon, const char* name, const char* what) {
    T* target = field.Get();
    if (!target) {
        throw engine::MissingReferenceError("the location icon on '" + icon.Path() + "' has no " + name + ": set " +
                                            name + " to " + what);
    }
    return *target;
}

engine::Button& RequiredButton(const LocationIcon& icon) {
    return Required(icon.IconButton, icon, "IconButton", "the icon's button");
}

engine::Text& RequiredDescription(const LocationIcon& icon) {
    return Required(icon.DescriptionText, icon, "DescriptionText", "the icon's description label");
}

}  // namespace

void LocationIcon::RoadTo::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("Destination", Destination);
    visitor.Field("Path", Path);
}

void LocationIcon::ShowLabel(const engine::Ref<engine::Text>& label, bool shown) const {
    // An unset label is skipped silently, as both labels are optional.
    if (engine::Text* text = label.Get()) text->SetEnabled(shown);
}

void LocationIcon::ShowButton(bool lit) const {
    engine::Button& button = RequiredButton(*this);
    button.SetInteractable(lit);
    if (engine::Graphic* picture = button.TargetGraphic()) picture->SetEnabled(lit);
}

void LocationIcon::SetActive(IOpenableContent* d, UI::MapUI* mapUI) {
    engine::Text& description = RequiredDescription(*this);
    // Both required fields are checked before the first change, so a throw leaves the icon as it
    // was.
    RequiredButton(*this);
    const bool lit = d != nullptr;
    ShowLabel(ActiveMarker, lit);
    ShowLabel(LocationNameText, lit);
    ShowButton(lit);
    MapUI.Reset(mapUI);
    description.SetText("");
    description.Owner().SetActive(false);
    Opens = d;
}

void LocationIcon::ShowAsDestination() {
    RequiredButton(*this).SetInteractable(false);
    ShowLabel(ActiveMarker, false);
    Opens = nullptr;
}

void LocationIcon::ClickedLocation() {
    // ForceOpens wins even when the map has also put something into Opens.
    IOpenableContent* content = ForceOpens ? static_cast<IOpenableContent*>(ForceOpens) : Opens;
    if (!content) throw engine::InvalidOperationError("Something went wrong with this location");
    engine::Text& description = RequiredDescription(*this);
    UI::MapUI* map = MapUI.Get();
    if (!map) {
        throw engine::InvalidOperationError("the location icon on '" + Path() +
                                            "' was tapped before a map set it up; list it in the map's _locationIcons");
    }
    description.SetText(ForceOpens ? std::string() : Util::ParseText(content->OpenText()));
    description.Owner().SetActive(true);
    // Must come before the call to the map, which clears Opens on this icon and resets the others;
    // the local content pointer keeps what was offered.
    GameManager::OpenContent(content, OPEN_DELAY);
    map->ChooseCharacterDestination(Type);
}

const std::vector<engine::Ref<engine::RectTransform>>* LocationIcon::GetPathTo(LocationType dest) const {
    for (const RoadTo& road : Paths) {
        // The first matching road wins. The pointer leads into Paths, so it holds only while that
        // list is unchanged.
        if (road.Destination == dest) return &road.Path;
    }
    return nullptr;
}

void LocationIcon::Awake() {
    engine::Button* button = IconButton.Get();
    if (!button) {
        // Only warns here, whereas SetActive throws for the same missing button.
        engine::Log::Warning("the location icon on '" + Path() + "' has no IconButton, so it cannot be tapped");
        return;
    }
    button->onClick.AddListener(*this, [this] { ClickedLocation(); });
}

// Opens and MapUI are not listed because SetActive fills them while the game runs.
void LocationIcon::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("Type", Type);
    visitor.Field("IconButton", IconButton, engine::Required);
    visitor.Field("ActiveMarker", ActiveMarker);
    visitor.Field("LocationNameText", LocationNameText);
    visitor.Field("DescriptionText", DescriptionText, engine::Required);
    visitor.Field("ForceOpens", ForceOpens);
    visitor.Field("Paths", Paths);
}

}  // namespace Crossway::UI
