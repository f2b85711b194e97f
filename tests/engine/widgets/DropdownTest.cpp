#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Dropdown.h"
#include "tests/engine/input/UiTestScene.h"

namespace engine {
namespace {

using testsupport::UiTestScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DropdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& box = scene.Box("dropdown", {200, 500}, {160, 30});
        dropdown = &box.AddComponent<Dropdown>();
        caption = &scene.Box("caption", {200, 500}, {150, 30}, &box).AddComponent<Text>();
        caption->SetRaycastTarget(false);
        dropdown->SetCaptionText(caption);
        dropdown->AddOptions({"Bo", "Kenema", "Makeni"});
        dropdown->onValueChanged.AddListener([this](int value) { values.push_back(value); });
    }
    // Items are 30 tall (the dropdown's height) and start at its lower edge, 485.
    static Vector2 ItemAt(int index) { return {200, 485 - 15 - 30.0f * index}; }

    std::vector<int> values;  // outlives the scene, whose tear-down may still raise events
    UiTestScene scene;
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
};

TEST_F(DropdownTest, TwoClicksChooseAnOptionAndFireOnce) {
    EXPECT_EQ(caption->GetText(), "Bo");
    scene.Click({200, 500});
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_EQ(dropdown->List()->ChildCount(), 3u);
    EXPECT_EQ(dropdown->List()->Child(2).GetComponentInChildren<Text>()->GetText(), "Makeni");
    scene.Click(ItemAt(2));
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_THAT(values, ElementsAre(2));
    EXPECT_EQ(caption->GetText(), "Makeni");
    EXPECT_FALSE(dropdown->IsExpanded());
    // The list and its blocker are gone from the canvas.
    EXPECT_EQ(scene.canvas->Owner().ChildCount(), 1u);
    // Choosing the option already shown changes nothing.
    scene.Click({200, 500});
    scene.Click(ItemAt(2));
    EXPECT_THAT(values, ElementsAre(2));
}

TEST_F(DropdownTest, AClickOutsideTheListClosesItWithoutAChoice) {
    int behindClicks = 0;
    struct Counter : Behaviour, IPointerClickHandler {
        explicit Counter(int& count) : count_(count) {}
        void OnPointerClick(PointerEventData&) override { ++count_; }
        int& count_;
    };
    scene.Box("behind", {600, 100}, {100, 100}).AddComponent<Counter>(behindClicks);
    scene.Click({200, 500});
    ASSERT_TRUE(dropdown->IsExpanded());
    scene.Click({600, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(behindClicks, 0);  // the open list's blocker took the click
    EXPECT_THAT(values, IsEmpty());
    scene.Click({600, 100});
    EXPECT_EQ(behindClicks, 1);
}

TEST_F(DropdownTest, ValuesAreKeptInRangeAndSetWithoutNotifyIsSilent) {
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(caption->GetText(), "Kenema");
    dropdown->SetValue(99);
    EXPECT_EQ(dropdown->Value(), 2);
    dropdown->SetOptions({{"Kono", nullptr}});
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->GetText(), "Kono");
    EXPECT_THAT(values, ElementsAre(2));
    dropdown->ClearOptions();
    EXPECT_EQ(caption->GetText(), "");
    scene.Click({200, 500});
    EXPECT_FALSE(dropdown->IsExpanded());
}

// Where the list opens on the 600 px tall screen: below the dropdown when it fits, above it when
// only that fits, else standing on the screen's bottom edge; every item is on the screen.
TEST(DropdownListPlacement, TheListStaysOnTheScreen) {
    struct Case {
        float centerX, centerY;
        int options;
        float expectedTop;  // screen pixels
        // Where the last item is: its column's centre and its row.
        float lastX;
        int lastRow;
    };
    // The scene's screen is 800 x 600: 20 items of 30 fill one column; more go on in a second
    // column, and the list moves left when the dropdown stands near the right edge.
    for (const Case& c : {Case{200, 500, 3, 485, 200, 2}, Case{200, 60, 3, 165, 200, 2}, Case{200, 300, 18, 540, 200, 17},
                          Case{200, 300, 25, 600, 360, 4}, Case{700, 300, 25, 600, 720, 4}}) {
        SCOPED_TRACE("dropdown at " + std::to_string(c.centerX) + ", " + std::to_string(c.centerY) + " with " +
                     std::to_string(c.options) + " options");
        UiTestScene scene;
        Dropdown& dropdown = scene.Box("dropdown", {c.centerX, c.centerY}, {160, 30}).AddComponent<Dropdown>();
        std::vector<std::string> names;
        for (int i = 0; i < c.options; ++i) names.push_back("Town " + std::to_string(i));
        dropdown.AddOptions(names);
        scene.Click({c.centerX, c.centerY});
        ASSERT_TRUE(dropdown.IsExpanded());
        auto* list = dynamic_cast<RectTransform*>(&dropdown.List()->GetTransform());
        ASSERT_NE(list, nullptr);
        const auto corners = list->ScreenCorners();
        EXPECT_NEAR(corners[1].y, c.expectedTop, 0.5f);
        EXPECT_GE(corners[0].y, -0.5f);
        EXPECT_GE(corners[0].x, -0.5f);
        EXPECT_LE(corners[2].x, UiTestScene::WIDTH + 0.5f);
        // The last item is reachable: a click at its centre chooses it.
        scene.Click({c.lastX, c.expectedTop - 15 - 30.0f * static_cast<float>(c.lastRow)});
        EXPECT_EQ(dropdown.Value(), c.options - 1);
    }
}

}  // namespace
}  // namespace engine
