#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/game/screens/MapRig.h"

namespace maptest {
namespace {

// The map opened as a game starts: nothing lit, a dilemma waiting at the school.
class FirstDragTest : public MapTest {
protected:
    void StartGame() {
        AddIcon(LocationType::Home, {200, 300});
        AddIcon(LocationType::School, {700, 300});
        AddCharacter(LocationType::Home);
        AddDilemma("school", LocationType::School);
        Begin();
        map->OpenMap(nullptr, true);
        events.clear();
    }

    // A real drag across the village picture with the pointer.
    void DragTheMap() {
        input.InjectPointer({300, 500}, true);
        runner.Step();
        for (float x = 320; x <= 420; x += 20) {
            input.InjectPointerMove({x, 500});
            runner.Step();
        }
        input.InjectPointer({420, 500}, false);
        runner.Step();
    }
};

TEST_F(FirstDragTest, TheFirstDragRaisesFirstMapDragThenLightsTheLocations) {
    StartGame();
    DragTheMap();
    EXPECT_TRUE(map->firstDrag);
    const double draggedAt = engine::Time::GameTime();

    ASSERT_TRUE(runner.RunUntil([this] { return Count(GameEvent::FirstMapDrag) > 0; }, 5.0));
    EXPECT_NEAR(engine::Time::GameTime() - draggedAt, 2.0, 0.15);
    runner.Step(2);
    EXPECT_EQ(LitIcons(), (std::vector<LocationType>{LocationType::School}));

    // Later drags do nothing more.
    map->OpenMap(nullptr, true);
    DragTheMap();
    runner.RunFor(3.0);
    EXPECT_EQ(Count(GameEvent::FirstMapDrag), 1);
    EXPECT_TRUE(LitIcons().empty());
}

// The 2 s are game time; the lighting waits for the info window the event may have opened.
TEST_F(FirstDragTest, WaitsOnGameTimeAndForTheInfoWindow) {
    StartGame();
    map->OnMapDragged();
    engine::Time::SetTimeScale(0);
    runner.RunFor(3.0);
    EXPECT_EQ(Count(GameEvent::FirstMapDrag), 0);

    engine::Time::SetTimeScale(1);
    UIInfoWindow::isOpened = true;
    runner.RunFor(2.1);
    EXPECT_EQ(Count(GameEvent::FirstMapDrag), 1);
    runner.RunFor(1.0);
    EXPECT_TRUE(LitIcons().empty()) << "not while the info window is open";

    UIInfoWindow::isOpened = false;
    runner.Step(2);
    EXPECT_EQ(LitIcons(), (std::vector<LocationType>{LocationType::School}));
}

// The guide's message for the first drag and the map itself both ask for the places: one opening
// of the map lights one offer, however often it is asked; the next opening draws anew.
TEST_F(FirstDragTest, AskingForThePlacesAgainInOneOpeningLightsNoOthers) {
    AddIcon(LocationType::Home, {200, 300});
    AddCharacter(LocationType::Home);
    const std::vector<std::pair<LocationType, engine::Vector2>> places = {{LocationType::School, {500, 300}},
                                                                         {LocationType::Hospital, {700, 300}},
                                                                         {LocationType::Market, {900, 300}},
                                                                         {LocationType::Church, {1100, 300}}};
    for (const auto& [location, at] : places) {
        AddIcon(location, at);
        AddDilemma(engine::EnumName(location), location);
    }
    Begin();
    map->OpenMap(nullptr, true);
    CanvasController::OpenLocations();
    const std::vector<LocationType> lit = LitIcons();
    ASSERT_EQ(lit.size(), 3u) << "three of the four places are offered";
    for (int again = 0; again < 5; ++again) CanvasController::OpenLocations();
    EXPECT_EQ(LitIcons(), lit);

    map->OpenMap(nullptr, true);
    EXPECT_TRUE(LitIcons().empty());
    CanvasController::OpenLocations();
    EXPECT_EQ(LitIcons().size(), 3u);
}

}  // namespace
}  // namespace maptest
