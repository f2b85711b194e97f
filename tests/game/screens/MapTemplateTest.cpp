/*
 * Loads the bundled map screen from a content pack and checks both its data and its behaviour:
 * complete icons and roads, a readable layout, the walk to a tapped place and panning within the
 * village's edges. Each test starts with LoadBundled, which replaces the rig's hand-made map by
 * the bundled one and then calls Begin. From there on the tests work through the bundled pointer,
 * because the rig's own map object has been destroyed. OpenMap comes next wherever a test needs
 * lit icons, a walk or a drag.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/data/ContentPack.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/UiTypes.h"
#include "engine/widgets/WidgetTypes.h"
#include "game/GameTypes.h"
#include "game/anim/AnimationSystem.h"
#include "game/core/LearningFlow.h"
#include "tests/game/ContentSubset.h"
#include "tests/game/screens/MapRig.h"
#include "tests/game/ScreenBox.h"

namespace maptest {

using gametest::BoxOf;
using gametest::Overlap;
using gametest::ScreenBox;

namespace {

namespace fs = std::filesystem;

// The bundled map, loaded from a pack of its own with the bundled art, placed on a 1280 x 720
// canvas under a real screen manager.
class MapTemplateTest : public MapTest {
protected:
    void LoadBundled() {
        // The template names its components by type, so the interface, widget and game types are
        // all registered before the pack is loaded and the screen is made from it.
        engine::RegisterUiTypes();
        engine::RegisterWidgetTypes();
        RegisterGameTypes();
        // The lit places wiggle through the animation service.
        runner.CreateObject("AnimationSystem").AddComponent<AnimationSystem>();
        ASSERT_TRUE(fs::exists(gametest::ContentSubset::BundledContent() / "art/map/village.png")) << "run tools/make_art.sh";
        // The pack holds just the map template and the art. The report has to be empty, so
        // whatever the loader notes about either one fails the test with the full report.
        loaded = gametest::ContentSubset(runner.Platform().AppDataPath() / "pack", "Map")
                     .Template("screens/map")
                     .Media("art")
                     .Load(report);
        ASSERT_TRUE(loaded && report.Empty()) << report.Format();

        // The rig's own map gives way to the bundled one.
        engine::Destroy(map->Owner());
        engine::SceneObject& placed = engine::Instantiate(*loaded->FindTemplate("screens/map"), canvas);
        bundled = placed.GetComponent<MapUI>();
        ASSERT_NE(bundled, nullptr);
        // The screen manager must know the new map before Begin activates the canvas, because the
        // first frame closes the screens it manages.
        screens->MapUI = bundled;
        Begin();
        ASSERT_EQ(runner.Log().Count(engine::LogLevel::Warning), 0) << runner.Log().Lines()[0].message;
        ASSERT_EQ(runner.Log().Count(engine::LogLevel::Error), 0);
    }

    // Kept as a member so that the pack outlives LoadBundled and lasts as long as the screen made
    // from it is being tested.
    std::unique_ptr<engine::ContentPack> loaded;
    engine::ContentReport report;
    MapUI* bundled = nullptr;
};

TEST_F(MapTemplateTest, EveryLocationHasAnIconAndARoadToEveryOther) {
    LoadBundled();
    std::set<LocationType> types;
    for (const engine::Ref<LocationIcon>& icon : Access::Icons(*bundled)) {
        ASSERT_TRUE(icon);
        const std::string name = engine::EnumName(icon->Type);
        EXPECT_TRUE(types.insert(icon->Type).second) << "two icons for " << name;
        ASSERT_TRUE(icon->IconButton && icon->ActiveMarker && icon->LocationNameText && icon->DescriptionText) << name;
        EXPECT_NE(icon->IconButton->TargetGraphic(), nullptr) << name;
        EXPECT_FALSE(icon->LocationNameText->GetText().empty()) << name;
        EXPECT_FALSE(icon->ActiveMarker->GetText().empty()) << name;
    }
    // Eight distinct places, none of them LocationType::Map, which the layout test uses to stand
    // nowhere. The loop below therefore checks 8 x 7 = 56 roads, as each direction has its own.
    EXPECT_EQ(types.size(), 8u);
    EXPECT_EQ(types.count(LocationType::Map), 0u);

    for (const engine::Ref<LocationIcon>& from : Access::Icons(*bundled)) {
        for (LocationType to : types) {
            if (to == from->Type) continue;
            // A missing road comes back as null, so this is asserted before the road is read.
            const auto* road = from->GetPathTo(to);
            ASSERT_NE(road, nullptr) << engine::EnumName(from->Type) << " to " << engine::EnumName(to);
            ASSERT_FALSE(road->empty());
            for (const auto& point : *road) ASSERT_TRUE(point) << engine::EnumName(from->Type) << " to " << engine::EnumName(to);
            EXPECT_EQ(road->back().Get(), &bundled->GetLocationIconFromType(to)->GetTransform())
                << "the road ends at the destination's icon";
            // The roads follow the drawn streets and lanes: every segment is straight up or across.
            engine::Vector3 at = UiPosition::World(from->GetTransform());
            for (const auto& point : *road) {
                const engine::Vector3 next = UiPosition::World(*point);
                // A leg passes if it changes by less than half a unit on at least one axis. From
                // (200, 300), a point at (200, 450) passes, while (260, 450) fails with 60 across
                // and 150 up.
                EXPECT_TRUE(std::abs(next.x - at.x) < 0.5f || std::abs(next.y - at.y) < 0.5f)
                    << engine::EnumName(from->Type) << " to " << engine::EnumName(to);
                // Each leg starts where the last one ended. The first starts at the departure
                // icon, so the step out of the door is checked as well.
                at = next;
            }
        }
    }
}

// With every location lit: readable, tappable, nothing overlapping, clear of the top bar.
TEST_F(MapTemplateTest, IsLaidOutReadablyWithEveryLocationLit) {
    LoadBundled();
    LearningFlow flow;
    flow.MapChoiceText = "Where do you want to go?";
    // The options are all added before OpenMap, because the icons keep pointers to them and a
    // growing vector could move them.
    for (const engine::Ref<LocationIcon>& icon : Access::Icons(*bundled)) {
        auto& option = flow.LearningLocationOptions.emplace_back();
        option.Location = icon->Type;
    }
    Access::CurrentLocation(*bundled) = LocationType::Map;  // standing nowhere, so all eight light up
    bundled->OpenMap(&flow, false);
    runner.Step();

    std::vector<ScreenBox> boxes;
    for (const engine::Ref<LocationIcon>& icon : Access::Icons(*bundled)) {
        const std::string name = engine::EnumName(icon->Type);
        // The community centre follows its ForceOpens, which the scene that places the map sets.
        EXPECT_EQ(icon->IconButton->Interactable(), icon->Type != LocationType::CommunityCenter) << name;
        const ScreenBox button = BoxOf(icon->IconButton->Owner());
        EXPECT_GE(button.right - button.left, 48) << name;
        EXPECT_GE(button.top - button.bottom, 48) << name;
        // Button, marker and name go into the overlap check. The description does not, since it
        // appears only once its icon is tapped; its font size and width are still checked below.
        boxes.push_back(button);
        boxes.push_back(BoxOf(icon->ActiveMarker->Owner()));
        boxes.push_back(BoxOf(icon->LocationNameText->Owner()));
        for (engine::Text* text : {icon->ActiveMarker.Get(), icon->LocationNameText.Get(), icon->DescriptionText.Get()}) {
            EXPECT_GE(text->FontSize(), 24) << text->Owner().Path();
            const engine::Vector2 needed = text->PreferredSize();
            const ScreenBox box = BoxOf(text->Owner());
            // Compares the width the text asks for with the width of its box, allowing half a
            // unit. A text that needs 200.4 passes in a box 200 wide, one that needs 201 does not.
            EXPECT_LE(needed.x, box.right - box.left + 0.5f) << text->Owner().Path() << " does not fit";
        }
    }
    boxes.push_back(BoxOf(Access::SelectionTile(*bundled)->Owner()));
    EXPECT_GE(Access::SelectionTile(*bundled)->FontSize(), 24);
    EXPECT_EQ(Access::SelectionTile(*bundled)->GetText(), "Where do you want to go?");
    // Eight icons with three boxes each, plus the prompt, make 25 boxes. Starting j at i + 1
    // compares each of the 300 pairs once and never a box with itself.
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_GE(boxes[i].left, 0) << boxes[i].name;
        EXPECT_LE(boxes[i].right, 1280) << boxes[i].name;
        EXPECT_GE(boxes[i].bottom, 0) << boxes[i].name;
        // The top bar takes the upper 120 of the 720 units, so a box may reach up to 600.
        EXPECT_LE(boxes[i].top, 720 - 120) << boxes[i].name << " reaches under the top bar";
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << boxes[i].name << " overlaps " << boxes[j].name;
        }
    }
}

// Tapping the market walks the player's marker along the street to the market's door.
TEST_F(MapTemplateTest, TheMarkerWalksToTheTappedDoor) {
    LoadBundled();
    LearningFlow flow;
    auto& option = flow.LearningLocationOptions.emplace_back();
    option.Location = LocationType::Market;
    option.LocationChoiceText = "The market is busy today";
    bundled->OpenMap(&flow, false);
    LocationIcon* market = bundled->GetLocationIconFromType(LocationType::Market);
    market->IconButton->Press();
    EXPECT_TRUE(market->DescriptionText->Owner().ActiveInHierarchy());
    EXPECT_EQ(market->DescriptionText->GetText(), "The market is busy today");
    // Asserted before waiting: if no walk had begun, the wait below would end at once and prove
    // nothing.
    ASSERT_TRUE(MapUI::isWalking);
    ASSERT_TRUE(runner.RunUntil([] { return !MapUI::isWalking; }, 10.0));
    const engine::Vector3 door = UiPosition::World(market->GetTransform());
    const engine::Vector3 at = UiPosition::World(*Access::Character(*bundled));
    // The marker may stop up to one step short of the door, a step being a sixtieth of a second's
    // walk. At a speed of 600 that allows 10.01 units.
    EXPECT_LT(std::hypot(door.x - at.x, door.y - at.y), bundled->WalkSpeed() / 60.0f + 0.01f);
    // Arriving also changes the current location, which decides the icon that stays dark when the
    // map is next opened.
    EXPECT_EQ(bundled->CurrentLocation(), LocationType::Market);
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Error), 0);
}

// The village is larger than the view: a drag moves it under the finger, carrying the icons, the
// roads and the marker, while the prompt and the board stay; it never shows past its own edges.
TEST_F(MapTemplateTest, ADragPansTheVillageUnderTheFingerWithinItsEdges) {
    LoadBundled();
    bundled->OpenMap(nullptr, true);
    runner.Step();
    // The icons, the roads and the marker lie under this object and move with it. The prompt must
    // not, so its position is recorded as well.
    engine::SceneObject& village = *bundled->Owner().Find("Holder/Village");
    engine::Transform& market = bundled->GetLocationIconFromType(LocationType::Market)->GetTransform();
    engine::Transform& marker = bundled->Owner().Find("Holder/Village/Character")->GetTransform();
    engine::Transform& prompt = Access::SelectionTile(*bundled)->GetTransform();
    const engine::Vector3 marketAt = UiPosition::World(market);
    const engine::Vector3 markerAt = UiPosition::World(marker);
    const engine::Vector3 promptAt = UiPosition::World(prompt);
    const ScreenBox view = BoxOf(*bundled->Holder);
    // Both sides must overhang the view at the start, or there would be no room to pan either way.
    ASSERT_LT(BoxOf(village).left, view.left) << "the village opens showing its middle";
    ASSERT_GT(BoxOf(village).right, view.right);

    // Presses, then moves in ten equal steps with a frame for each, so the map sees a real drag
    // and not one jump. A drag by (60, -30) moves 6 across and 3 down per frame. The pointer is
    // left down, so a caller that wants a release injects it.
    auto drag = [this](engine::Vector2 from, engine::Vector2 by) {
        input.InjectPointer(from, true);
        runner.Step();
        for (int step = 1; step <= 10; ++step) {
            input.InjectPointerMove(from + by * (static_cast<float>(step) / 10.0f));
            runner.Step();
        }
    };
    // Held still at the end, so it does not glide on.
    drag({640, 300}, {60, -30});
    // The village follows the pointer one to one, within a unit: 60 across and 30 down for the
    // market, and the same 60 across for the marker.
    EXPECT_NEAR(UiPosition::World(market).x - marketAt.x, 60, 1);
    EXPECT_NEAR(UiPosition::World(market).y - marketAt.y, -30, 1);
    EXPECT_NEAR(UiPosition::World(marker).x - markerAt.x, 60, 1);
    EXPECT_NEAR(UiPosition::World(prompt).x, promptAt.x, 0.01f);
    EXPECT_NEAR(UiPosition::World(prompt).y, promptAt.y, 0.01f);
    EXPECT_TRUE(bundled->firstDrag) << "the same drag is the map's first";

    // Far beyond the edges: the picture stops with its corner on the view's corner.
    drag({640, 300}, {900, -500});
    input.InjectPointer({640 + 900, 300 - 500}, false);
    // Gives any glide after the release time to end, so the edges are measured at rest.
    runner.RunFor(1.0);
    ScreenBox box = BoxOf(village);
    EXPECT_NEAR(box.left, view.left, 0.5f);
    EXPECT_NEAR(box.top, view.top, 0.5f);
    // Now left and up, far past the opposite corner. The drag before stopped at the left and top
    // edges and this one stops at the right and bottom, so together they cover all four.
    drag({900, 200}, {-1500, 900});
    input.InjectPointer({900 - 1500, 200 + 900}, false);
    runner.RunFor(1.0);
    box = BoxOf(village);
    EXPECT_NEAR(box.right, view.right, 0.5f);
    EXPECT_NEAR(box.bottom, view.bottom, 0.5f);
}

}  // namespace
}  // namespace maptest
