/*
 * Checks that an arrow at the edge of the map view shows while a lit place lies beyond that edge.
 * The fixture sets four place icons around a view rectangle, hands the view, the icons and the
 * arrows to the hints component, and starts the map. The test then lights icons or moves the
 * village, steps a frame and reads back which arrows are active, so a change of light or position
 * is judged after the next frame.
 */
#include <gtest/gtest.h>

#include "game/screens/OffscreenPlaceHints.h"
#include "tests/game/screens/MapRig.h"

namespace maptest {
namespace {

// A view of the middle of the screen; places left of it, inside it, right of it and above it.
class OffscreenPlaceHintsTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        left = &AddIcon(LocationType::Home, {-200, 300});
        inside = &AddIcon(LocationType::School, {600, 300});
        right = &AddIcon(LocationType::Market, {1500, 300});
        above = &AddIcon(LocationType::Church, {600, 900});
        view = &static_cast<engine::RectTransform&>(Rect("View", canvas, {640, 332}, {1280, 536}).GetTransform());
        hints = &canvas->AddComponent<OffscreenPlaceHints>();
        hints->Viewport = view;
        for (IconParts* parts : {left, inside, right, above}) hints->Places.emplace_back(parts->icon);
        hints->LeftArrow = &Rect("Left", canvas, {40, 300}, {64, 64});
        hints->RightArrow = &Rect("Right", canvas, {1240, 300}, {64, 64});
        hints->UpArrow = &Rect("Up", canvas, {640, 560}, {64, 64});
        hints->DownArrow = &Rect("Down", canvas, {640, 100}, {64, 64});
        Begin();
        holder->SetActive(true);  // the map shows its village
    }

    void Light(IconParts& parts) { parts.icon->SetActive(&content, map); }
    // Names come out in the fixed order left, right, up, down, each with a trailing space, and the
    // expected strings rely on both.
    std::string Shown() const {
        std::string shown;
        for (auto [arrow, name] : {std::pair{&hints->LeftArrow, "left "}, {&hints->RightArrow, "right "},
                                   {&hints->UpArrow, "up "}, {&hints->DownArrow, "down "}}) {
            if (arrow->Get()->ActiveSelf()) shown += name;
        }
        return shown;
    }

    TestContent content{LocationType::Home, "a dilemma"};
    IconParts* left = nullptr;
    IconParts* inside = nullptr;
    IconParts* right = nullptr;
    IconParts* above = nullptr;
    engine::RectTransform* view = nullptr;
    OffscreenPlaceHints* hints = nullptr;
};

TEST_F(OffscreenPlaceHintsTest, AnArrowShowsWhileALitPlaceLiesPastItsEdge) {
    for (IconParts* parts : {left, inside, right, above}) parts->icon->SetActive(nullptr, map);
    runner.Step();
    EXPECT_EQ(Shown(), "") << "dark places need no arrow";

    Light(*inside);
    runner.Step();
    EXPECT_EQ(Shown(), "") << "a lit place in view needs none";

    Light(*right);
    Light(*above);
    runner.Step();
    EXPECT_EQ(Shown(), "right up ");

    // Panning the village left brings the right-hand place into view and takes the others out.
    static_cast<engine::RectTransform&>(holder->GetTransform()).SetAnchoredPosition({-700, 0});
    // The shift of -700 takes the lit market from x 1500 to 800, inside the view, and the lit
    // school from 600 to -100, past the left edge. The church keeps its height of 900, so the up
    // arrow stays.
    runner.Step();
    EXPECT_EQ(Shown(), "left up ");
}

}  // namespace
}  // namespace maptest
