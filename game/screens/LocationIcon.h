#pragma once
// One location's icon on the village map: lit while it offers something (set by the map through
// SetActive), tapped to open what it offers, and the owner of the authored roads that start here.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "game/core/IOpenableContent.h"
#include "game/core/LocationType.h"

class GenericGameScreen;

namespace Crossway::UI {

class MapUI;

class LocationIcon : public engine::Behaviour {
public:
    // A road from this icon: its points in walking order, the last one at the destination.
    struct RoadTo {
        LocationType Destination = LocationType::Home;
        std::vector<engine::Ref<engine::RectTransform>> Path;
        void Fields(engine::FieldVisitor& visitor);
    };

    LocationType Type = LocationType::Home;
    engine::Ref<engine::Button> IconButton;
    // Both optional: shown only while the icon offers something.
    engine::Ref<engine::Text> ActiveMarker;
    engine::Ref<engine::Text> LocationNameText;
    // Emptied and hidden whenever the icon's state is set; a tap writes what opens into it.
    engine::Ref<engine::Text> DescriptionText;
    // Run state: what the icon offers now, or nullptr.
    IOpenableContent* Opens = nullptr;
    // When set, a tap opens this instead of Opens (the community centre).
    ::GenericGameScreen* ForceOpens = nullptr;
    // Run state: the map that set the icon's state last.
    engine::Ref<UI::MapUI> MapUI;
    std::vector<RoadTo> Paths;

    // Lit when d is set: markers shown, button interactable with its picture shown; otherwise all
    // of them off. Either way the description is emptied and hidden and Opens becomes d. Throws
    // MissingReferenceError when IconButton or DescriptionText is not set.
    void SetActive(IOpenableContent* d, UI::MapUI* mapUI);
    // The state of the tapped icon while the player walks there: it offers nothing any more and
    // takes no tap (button off, active marker hidden), but its name and the description the tap
    // wrote stay on show, so the player sees where they go and what opens there.
    void ShowAsDestination();
    // The tap: shows what opens in the description, opens it through the game manager 2 s later
    // (and after the walk), then sends the character here; ForceOpens writes no description. Throws
    // InvalidOperationError "Something went wrong with this location" when the icon offers nothing,
    // and InvalidOperationError when no map has set it up, before anything changes.
    void ClickedLocation();
    // The Path of the first road to dest, or nullptr.
    const std::vector<engine::Ref<engine::RectTransform>>* GetPathTo(LocationType dest) const;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    // Binds ClickedLocation to IconButton (once), as soon as the icon is first shown, so a tap in
    // the frame the map opens is heard.
    void Awake() override;

private:
    void ShowLabel(const engine::Ref<engine::Text>& label, bool shown) const;
    void ShowButton(bool lit) const;
};

}  // namespace Crossway::UI
