#pragma once
// A small village for the map's tests: a 1280 x 720 canvas with the real screen manager, the real
// map screen and real location icons (button, picture, marker, name and description labels) placed
// by canvas coordinates, road points, the player's marker, a game manager on dilemmas made in code,
// the real pointer input and the journal of game events of the GameRig (which opens no sound
// device here: tests that want sound open it). Content the icons open is a small openable of the
// test's own that notes when it opened.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/EnumInfo.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "game/anim/UiPosition.h"
#include "game/character/MainCharacterController.h"
#include "game/core/CanvasController.h"
#include "game/core/Dilemma.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/GameManager.h"
#include "game/core/IOpenableContent.h"
#include "game/guide/UIInfoWindow.h"
#include "game/screens/CommunityCenterScreen.h"
#include "game/screens/LocationIcon.h"
#include "game/screens/MapUI.h"
#include "tests/game/GameRig.h"

namespace Crossway::UI {
// The tests' view of the map's authored fields.
struct MapUIAccess {
    static std::vector<engine::Ref<LocationIcon>>& Icons(MapUI& map) { return map._locationIcons; }
    static engine::Ref<engine::Text>& SelectionTile(MapUI& map) { return map._selectionTile; }
    static engine::Ref<engine::RectTransform>& Character(MapUI& map) { return map._character; }
    static LocationType& CurrentLocation(MapUI& map) { return map._currentLocation; }
};
}  // namespace Crossway::UI

namespace maptest {

using namespace Crossway;
using namespace Crossway::UI;
using Access = MapUIAccess;

// What an icon offers in these tests: opening notes the game time; nothing else happens.
class TestContent : public IOpenableContent {
public:
    TestContent(LocationType location, std::string text) : location_(location), text_(std::move(text)) {}
    LocationType GetLocation() const override { return location_; }
    std::string OpenText() const override { return text_; }
    void Open() override { openedAt.push_back(engine::Time::GameTime()); }
    IOpenableContent* OpenAfter() const override { return nullptr; }

    std::vector<double> openedAt;

private:
    LocationType location_;
    std::string text_;
};

struct IconParts {
    LocationIcon* icon = nullptr;
    engine::Button* button = nullptr;
    engine::Image* picture = nullptr;
    engine::Text* marker = nullptr;
    engine::Text* name = nullptr;
    engine::Text* description = nullptr;

    // The icon's lit state as the player sees it.
    bool Lit() const {
        return button->Interactable() && picture->Enabled() && marker->Enabled() && name->Enabled();
    }
    bool Dark() const {
        return !button->Interactable() && !picture->Enabled() && !marker->Enabled() && !name->Enabled();
    }
    bool DescriptionShown() const { return description->Owner().ActiveInHierarchy(); }
};

class MapTest : public ::testing::Test, protected gametest::GameRig {
protected:
    MapTest() : GameRig({.sound = false}) {}

    void SetUp() override {
        MainCharacterController::CharacterName = "Ama";
        runner.CreateWith<engine::EventSystem>("EventSystem");

        canvas = &runner.CreateObject("Canvas");
        canvas->SetActive(false);  // nothing starts before the village is wired
        canvas->ReplaceTransform<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        screens = &canvas->AddComponent<CanvasController>();

        engine::SceneObject& mapObject = Rect("Map", canvas, {0, 0}, {0, 0});
        Stretch(mapObject);
        map = &mapObject.AddComponent<MapUI>();
        holder = &Rect("Holder", &mapObject, {0, 0}, {0, 0});
        Stretch(*holder);
        holder->AddComponent<engine::Image>();  // the village picture takes the drags
        map->Holder = holder;
        tile = &Rect("Prompt", holder, {640, 560}, {900, 52}).AddComponent<engine::Text>();
        Access::SelectionTile(*map) = tile;
        screens->MapUI = map;

        engine::SceneObject& communityObject = Rect("Community", canvas, {640, 360}, {100, 100});
        community = &communityObject.AddComponent<CommunityCenterScreen>();
        community->Holder = &Rect("Holder", &communityObject, {0, 0}, {10, 10});
        screens->CommunityCenterUI = community;
    }

    // A rectangle anchored at the bottom-left of its parent: position and size in canvas units.
    engine::SceneObject& Rect(const std::string& name, engine::SceneObject* parent, engine::Vector2 at,
                              engine::Vector2 size) {
        engine::SceneObject& object = runner.CreateObject(name, parent);
        auto& rect = object.ReplaceTransform<engine::RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        return object;
    }
    static void Stretch(engine::SceneObject& object) {
        auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetSizeDelta({0, 0});
    }

    IconParts& AddIcon(LocationType type, engine::Vector2 at) {
        engine::SceneObject& object = Rect(engine::EnumName(type), holder, at, {120, 90});
        IconParts& parts = icons[type];
        parts.icon = &object.AddComponent<LocationIcon>();
        parts.icon->Type = type;
        parts.picture = &object.AddComponent<engine::Image>();
        parts.button = &object.AddComponent<engine::Button>();
        parts.button->SetTargetGraphic(parts.picture);
        parts.marker = &Rect("Marker", &object, {100, 80}, {40, 40}).AddComponent<engine::Text>();
        parts.name = &Rect("Name", &object, {60, -20}, {200, 34}).AddComponent<engine::Text>();
        parts.description = &Rect("Description", &object, {60, 120}, {300, 60}).AddComponent<engine::Text>();
        parts.icon->IconButton = parts.button;
        parts.icon->ActiveMarker = parts.marker;
        parts.icon->LocationNameText = parts.name;
        parts.icon->DescriptionText = parts.description;
        Access::Icons(*map).push_back(parts.icon);
        return parts;
    }

    engine::RectTransform& AddPoint(const std::string& name, engine::Vector2 at) {
        return static_cast<engine::RectTransform&>(Rect(name, holder, at, {10, 10}).GetTransform());
    }

    // A road from one icon to another through the given points; the destination icon ends it.
    void AddRoad(LocationType from, LocationType to, const std::vector<engine::RectTransform*>& points) {
        LocationIcon::RoadTo road;
        road.Destination = to;
        for (engine::RectTransform* point : points) road.Path.emplace_back(point);
        road.Path.emplace_back(&static_cast<engine::RectTransform&>(icons.at(to).icon->GetTransform()));
        icons.at(from).icon->Paths.push_back(road);
    }

    // The player's marker, standing at the start location's icon.
    engine::RectTransform& AddCharacter(LocationType start) {
        Access::CurrentLocation(*map) = start;
        engine::Vector3 at = UiPosition::World(icons.at(start).icon->GetTransform());
        auto& marker = static_cast<engine::RectTransform&>(Rect("Character", holder, {at.x, at.y}, {40, 40}).GetTransform());
        Access::Character(*map) = &marker;
        return marker;
    }

    Dilemma& AddDilemma(const std::string& name, LocationType location) {
        Dilemma& dilemma = dilemmas.emplace_back();
        dilemma.SetIdentity(name, "Dilemma");
        dilemma.Location = location;
        database.AllDilemmas.push_back(&dilemma);
        return dilemma;
    }

    // Wakes the game manager (on the dilemmas added so far) and the canvas, and runs the first frame
    // (the screen manager closes every screen).
    void Begin() {
        AddGameManager(database);
        canvas->SetActive(true);
        runner.Step();
        events.clear();
    }

    engine::Vector2 CharacterAt() const {
        engine::Vector3 at = UiPosition::World(*Access::Character(*map));
        return {at.x, at.y};
    }
    std::vector<LocationType> LitIcons() const {
        std::vector<LocationType> lit;
        for (const auto& [type, parts] : icons) {
            if (parts.Lit()) lit.push_back(type);
        }
        return lit;
    }

    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* holder = nullptr;
    CanvasController* screens = nullptr;
    MapUI* map = nullptr;
    engine::Text* tile = nullptr;
    CommunityCenterScreen* community = nullptr;
    std::map<LocationType, IconParts> icons;
    std::deque<Dilemma> dilemmas;
};

}  // namespace maptest
