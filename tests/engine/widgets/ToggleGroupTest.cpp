/*
 * Checks that a ToggleGroup keeps at most one of its toggles on, and at least one unless switching
 * off is allowed. The fixture joins three toggles to a group and records their changes as strings
 * such as "2 off", so both the states and the order of events can be compared. Tests clear
 * `changes` before the action they look at, since joining can itself switch toggles.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/Toggle.h"
#include "engine/widgets/ToggleGroup.h"
#include "tests/engine/input/UiTestScene.h"

namespace engine {
namespace {

using testsupport::UiTestScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ToggleGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        group = &scene.runner.CreateWith<ToggleGroup>("group");
        for (int i = 0; i < 3; ++i) {
            SceneObject& box = scene.Box("toggle" + std::to_string(i), {100.0f + 100 * i, 100}, {80, 80});
            Toggle& toggle = box.AddComponent<Toggle>();
            Image& check = *scene.Box("check", {100.0f + 100 * i, 100}, {20, 20}, &box).GetComponent<Image>();
            // The checkmark lies over the middle of its toggle, right where ClickToggle aims, so
            // it must let the pointer through.
            check.SetRaycastTarget(false);
            toggle.SetCheckmark(&check);
            // Toggles start on, so each one that joins turns off the one before it: 1 turns off 0,
            // then 2 turns off 1.
            toggle.SetGroup(group);
            toggle.onValueChanged.AddListener([this, i](bool on) { changes.push_back(std::to_string(i) + (on ? " on" : " off")); });
            toggles.push_back(&toggle);
        }
        scene.runner.Step();  // the group starts
    }
    // Uses the same spacing as SetUp: toggle 2 is centred at x = 100 + 200 = 300. Change both
    // together.
    void ClickToggle(int i) { scene.Click({100.0f + 100 * i, 100}); }
    std::vector<bool> States() const {
        std::vector<bool> on;
        for (Toggle* toggle : toggles) on.push_back(toggle->IsOn());
        return on;
    }

    std::vector<std::string> changes;  // outlives the scene, whose tear-down may still raise events
    UiTestScene scene;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
};

TEST_F(ToggleGroupTest, TurningOneOnTurnsTheOthersOffAndTheLastOneStaysOn) {
    // All three start on; joining the group leaves only the last to join on.
    EXPECT_EQ(States(), std::vector<bool>({false, false, true}));
    changes.clear();
    ClickToggle(0);
    EXPECT_EQ(States(), std::vector<bool>({true, false, false}));
    // The old toggle reports off before the new one reports on.
    EXPECT_THAT(changes, ElementsAre("2 off", "0 on"));
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[0]);
    EXPECT_THAT(group->ActiveToggles(), ElementsAre(toggles[0]));
    EXPECT_TRUE(toggles[0]->Checkmark()->Enabled());
    EXPECT_FALSE(toggles[2]->Checkmark()->Enabled());
    changes.clear();
    ClickToggle(0);  // switching off is not allowed: it stays on
    // The rule binds code as well as clicks: the call is refused and raises no event.
    toggles[0]->SetIsOn(false);
    EXPECT_EQ(States(), std::vector<bool>({true, false, false}));
    EXPECT_THAT(changes, IsEmpty());
}

TEST_F(ToggleGroupTest, AGroupThatAllowsSwitchingOffCanEndWithNoneOn) {
    group->SetAllowSwitchOff(true);
    changes.clear();
    // Toggle 2 is the one left on by SetUp, so this click switches it off and nothing takes its
    // place.
    ClickToggle(2);
    EXPECT_EQ(States(), std::vector<bool>({false, false, false}));
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(group->GetFirstActiveToggle(), nullptr);
    EXPECT_THAT(changes, ElementsAre("2 off"));
    // Without notify the state moves and the group still keeps one on, but no one hears.
    changes.clear();
    toggles[1]->SetIsOnWithoutNotify(true);
    // Turning 0 on also turns 1 off, and that side effect has to be silent too.
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(States(), std::vector<bool>({true, false, false}));
    EXPECT_THAT(changes, IsEmpty());
}

TEST_F(ToggleGroupTest, AStartWithNoneOnTurnsTheFirstOnAndALeavingToggleIsForgotten) {
    UiTestScene& s = scene;
    auto& other = s.runner.CreateWith<ToggleGroup>("other");
    std::vector<Toggle*> pair;
    for (int i = 0; i < 2; ++i) {
        Toggle& toggle = s.Box("t" + std::to_string(i), {100.0f + 100 * i, 400}, {50, 50}).AddComponent<Toggle>();
        // Must come before SetGroup: a toggle joining while on would leave the group with one on,
        // and its start would have nothing to choose.
        toggle.SetIsOnWithoutNotify(false);
        toggle.SetGroup(&other);
        pair.push_back(&toggle);
    }
    // The group's start runs in this frame, finds none on and picks the first toggle to have
    // joined.
    s.runner.Step();
    EXPECT_TRUE(pair[0]->IsOn());
    EXPECT_FALSE(pair[1]->IsOn());
    // Deactivating the object takes its toggle out of the group but does not change its state.
    pair[0]->Owner().SetActive(false);
    EXPECT_THAT(other.Toggles(), ElementsAre(pair[1]));
    pair[1]->SetIsOn(true);
    EXPECT_TRUE(pair[0]->IsOn());  // out of the group, left as it was
}

}  // namespace
}  // namespace engine
