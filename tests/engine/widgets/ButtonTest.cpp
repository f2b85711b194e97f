/*
 * Checks how a Button turns pointer input into click calls and how it tints its graphic.
 * UiTestScene supplies a screen with a simulated mouse, and its boxes are placed by their centre.
 * Calls authored in content are read from JSON by AuthorClick and reach a ClickLog through the
 * method name registered for it, while listeners are added in code; the order of the lines in the
 * log shows which ran first. The tint tests set a ColorBlock and compare the image's colour, which
 * is its own colour multiplied by the state's.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/JsonFieldReader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/widgets/Button.h"
#include "tests/engine/input/UiTestScene.h"

namespace engine {
namespace {

using testsupport::UiTestScene;

// Target for authored calls: content can name its method as text once Note is registered with the
// TypeRegistry.
class ClickLog : public Behaviour {
public:
    std::vector<std::string> lines;
    void Note(const std::string& line) { lines.push_back(line); }
};

// Reads "_onClick" as content writes it; the target path is resolved by hand to the given object.
void AuthorClick(Button& button, SceneObject& target, const std::string& method) {
    // The braces build an object whose \"_onClick\" is an array holding a single call with target,
    // method and string argument.
    const nlohmann::json json = {{"_onClick", {{{"target", "Log"}, {"method", method}, {"string", "authored"}}}}};
    ContentReport report;
    PendingReferences pending;
    JsonFieldReader reader(json, "ui.json", "", report, pending);
    button.Fields(reader);
    reader.Finish();
    // A fatal assertion leaves only this helper, not the test that called it; the test goes on
    // with a button whose target was not set.
    ASSERT_TRUE(report.Empty()) << report.Format();
    ASSERT_EQ(pending.objects.size(), 1u);
    pending.objects[0].slot->Set(&target);
}

TEST(ButtonTest, AuthoredCallsRunBeforeListenersAndAFailingOneEndsTheClick) {
    TypeRegistry::Instance().RegisterMethod<ClickLog>("Note", &ClickLog::Note);
    UiTestScene scene;
    auto& log = scene.runner.CreateWith<ClickLog>("Log");
    auto& button = scene.Box("button", {200, 200}, {100, 100}).AddComponent<Button>();
    // Added before the authored call is read, so the expected order cannot come from the order of
    // adding.
    button.onClick.AddListener([&] { log.Note("listener"); });
    AuthorClick(button, log.Owner(), "Note");
    scene.Click({200, 200});
    EXPECT_THAT(log.lines, ::testing::ElementsAre("authored", "listener"));

    // Reading the field again replaces the authored call. The log staying at 2 lines shows that
    // neither the old call nor the listener ran after the unknown method failed.
    AuthorClick(button, log.Owner(), "Nope");
    scene.Click({200, 200});
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(scene.runner.Log().Contains(LogLevel::Error, "no component of 'Log' has a method \"Nope\""));
}

TEST(ButtonTest, AClickOnAButtonBehindAnotherReachesOnlyTheTopOne) {
    UiTestScene scene;
    auto& back = scene.Box("back", {200, 200}, {200, 100}).AddComponent<Button>();
    auto& front = scene.Box("front", {250, 200}, {100, 100}).AddComponent<Button>();
    int backClicks = 0, frontClicks = 0;
    back.onClick.AddListener([&] { ++backClicks; });
    front.onClick.AddListener([&] { ++frontClicks; });
    // The back button spans x 100 to 300 and the front one 200 to 300, so x = 260 lies on both and
    // x = 110 on the back one alone.
    scene.Click({260, 210});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    scene.Click({110, 210});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);
    // A button that is not interactable still covers the one behind it, and does not click.
    front.SetInteractable(false);
    scene.Click({260, 210});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);
}

TEST(ButtonTest, ItsGraphicIsTintedByItsStateOverTheColoursOwnValue) {
    UiTestScene scene;
    SceneObject& object = scene.Box("button", {200, 200}, {100, 100});
    auto* image = object.GetComponent<Image>();
    image->SetColor({0.5f, 1, 1, 1});
    auto& button = object.AddComponent<Button>();
    ColorBlock colors;
    colors.highlightedColor = {0.8f, 0.8f, 0.8f, 1};
    colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    colors.disabledColor = {1, 1, 1, 0.5f};
    // No fade, so a new state's colour is there at once and the checks below need no extra frames.
    colors.fadeDuration = 0;
    button.SetColors(colors);
    EXPECT_EQ(button.TargetGraphic(), image);
    scene.Press({200, 200});
    EXPECT_EQ(button.CurrentSelectionState(), Selectable::SelectionState::Pressed);
    // Own colour times pressed colour: 0.5 * 0.5 = 0.25 for red, 1 * 0.5 = 0.5 for green and blue.
    // Highlighted gives 0.5 * 0.8 = 0.4 in the same way.
    EXPECT_EQ(image->Color(), Color(0.25f, 0.5f, 0.5f, 1));
    scene.Release({200, 200});  // the mouse is still over it
    EXPECT_EQ(button.CurrentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_EQ(image->Color(), Color(0.4f, 0.8f, 0.8f, 1));
    scene.MoveTo({600, 500});
    EXPECT_EQ(image->Color(), Color(0.5f, 1, 1, 1));
    button.SetInteractable(false);
    EXPECT_EQ(image->Color(), Color(0.5f, 1, 1, 0.5f));
    // With a fade the colour gets there over the fade's real seconds.
    colors.fadeDuration = 0.1f;
    button.SetColors(colors);
    button.SetInteractable(true);
    scene.runner.Step(3);  // 0.05 s
    // Halfway through the 0.1 s fade, alpha is halfway from 0.5 to 1, which is 0.75. Six more
    // frames make 0.15 s, past the fade's end.
    EXPECT_EQ(image->Color(), Color(0.5f, 1, 1, 0.75f));
    scene.runner.Step(6);
    EXPECT_EQ(image->Color(), Color(0.5f, 1, 1, 1));
}

// A button locked before it first wakes (content that turns it off while its screen is hidden)
// keeps the graphic's own colour as its base: unlocked later it shows in full, not greyed.
TEST(ButtonTest, LockedBeforeItWakesItShowsInFullOnceUnlocked) {
    UiTestScene scene;
    SceneObject& object = scene.Box("button", {200, 200}, {100, 100});
    // Switched off before the button is added, so the button is locked while it has not yet woken.
    object.SetActive(false);
    auto* image = object.GetComponent<Image>();
    auto& button = object.AddComponent<Button>();
    ColorBlock instant;
    instant.fadeDuration = 0;
    button.SetColors(instant);
    button.SetTargetGraphic(image);
    button.SetInteractable(false);
    object.SetActive(true);
    scene.runner.Step();
    button.SetInteractable(true);
    scene.runner.Step(12);
    EXPECT_EQ(image->Color(), Color::white);
    button.SetInteractable(false);
    scene.runner.Step(12);
    EXPECT_EQ(image->Color(), ColorBlock().disabledColor) << "tinted once, not twice";
}

}  // namespace
}  // namespace engine
