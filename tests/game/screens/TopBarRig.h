/*
 * Supplies the fixture on which the top bar tests run. FixtureScene writes the canvas as JSON
 * text, Build turns that text into live objects and runs one frame, and the lookup methods then
 * reach icons, numbers and buttons by their path below the canvas. SetUp has the game manager in
 * place before that, since the bar shows the manager's values. A derived fixture can skip Build
 * and set canvas, bar and popup itself, after which the same lookups work on its own scene.
 */
#pragma once
// The top bar's test world: a headless runner, a running game manager (with one quiz), and a small
// canvas built from authored JSON through the real scene builder: the top bar with three icons,
// each with its number, the guide button and hand, the value-change popup, and an info window with
// a headline label.
// The bar's bounce curve is (0,0) (0.5,1) (1,0) with flat tangents over 1 s, 0.2 pivot units high;
// its gradient runs red at 0 to blue at 1; the low threshold is 30.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/ContentReport.h"
#include "engine/data/MediaAsset.h"
#include "engine/data/SceneBuilder.h"
#include "engine/platform/Json.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/WidgetTypes.h"
#include "game/GameTypes.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/GameManager.h"
#include "game/core/Quiz.h"
#include "game/guide/UIInfoWindow.h"
#include "game/screens/GameValueChangeNotify.h"
#include "game/screens/UITopBar.h"
#include "tests/game/GameRig.h"

namespace topbartest {

using namespace Crossway;

// Must equal _valueChangeMovementAmount in FixtureScene; a change to one needs the same change to
// the other.
constexpr float BOUNCE_HEIGHT = 0.2f;

// The fixture's bounce curve worked out by hand: a flat-tangent Hermite segment is smoothstep.
inline float ExpectedBounce(double elapsed) {
    // Takes s from 0 to 1 with no slope at either end: 0.25 gives 0.1875 - 0.03125 = 0.15625, and
    // 0.5 gives 0.5.
    auto smooth = [](double s) { return 3 * s * s - 2 * s * s * s; };
    // Rises in the first half second and falls in the second: 0.25 s and 0.75 s both give 0.5, and
    // 0.5 s takes the second branch with s = 0, giving 1. Nothing is clamped, so elapsed has to
    // stay within 0 to 1; at 1.5 s the result would be 5.
    const double value = elapsed < 0.5 ? smooth(elapsed / 0.5) : 1 - smooth((elapsed - 0.5) / 0.5);
    return static_cast<float>(value);
}

// The fixture's popup: pops over 0.6 s to the curve (0,0) (1,1) linear, holds 2 s, flies 0.8 s.
inline std::string FixtureScene(const std::string& popupImage = "Canvas/TopBar/Popup",
                                const std::string& friendsTarget = "Canvas/TopBar/Background/Icons/Friends") {
    // References in this text are full paths that begin with "Canvas/", and many point at objects
    // defined further down. The two parameters are such paths too, so a test can aim the popup's
    // image or its Friends target elsewhere. Renaming an object means changing each path to it
    // here and in the lookup methods below.
    std::string text = R"({"objects": [{
  "name": "Canvas",
  "transform": {"type": "RectTransform"},
  "components": [{"type": "Canvas", "_referenceResolution": [1280, 720]}],
  "children": [
    {"name": "TopBar",
     "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 120]},
     "components": [{"type": "UITopBar",
       "_backgroundImage": "Canvas/TopBar/Background",
       "_guidingCharacterImage": "Canvas/TopBar/Background/Guide",
       "_guidingCharacterButton": "Canvas/TopBar/Background/Guide",
       "_guidingCharacterHand": "Canvas/TopBar/Background/Hand",
       "_icons": [
         {"type": "Friends", "rootRect": "Canvas/TopBar/Background/Icons/Friends",
          "button": "Canvas/TopBar/Background/Icons/FriendsQuiz", "typeIcon": "Canvas/TopBar/Background/Icons/Friends/Fill",
          "valueText": "Canvas/TopBar/Background/Icons/Friends/Number"},
         {"type": "Family", "rootRect": "Canvas/TopBar/Background/Icons/Family",
          "button": "Canvas/TopBar/Background/Icons/FamilyQuiz", "typeIcon": "Canvas/TopBar/Background/Icons/Family/Fill",
          "valueText": "Canvas/TopBar/Background/Icons/Family/Number"},
         {"type": "Education", "rootRect": "Canvas/TopBar/Background/Icons/Education",
          "button": "Canvas/TopBar/Background/Icons/EducationQuiz", "typeIcon": "Canvas/TopBar/Background/Icons/Education/Fill",
          "valueText": "Canvas/TopBar/Background/Icons/Education/Number"}],
       "_valueChangeAnimTime": 1,
       "_valueChangeMovementAmount": 0.2,
       "_valueChangeCurve": {"keys": [[0, 0], [0.5, 1], [1, 0]]},
       "_wiggleAnimSpeed": 3,
       "_wiggleAnimAmount": 0.4,
       "_lowGameValueThreshold": 30,
       "_valueGradient": {"colorKeys": [["#FF0000", 0], ["#0000FF", 1]], "alphaKeys": [[1, 0]]}}],
     "children": [
       {"name": "Background", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Image"}],
        "children": [
          {"name": "Icons", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           "children": [)";
    const char* values[] = {"Friends", "Family", "Education"};
    for (int i = 0; i < 3; ++i) {
        // Icons stand at x = 100, 350 and 600, and their quiz buttons 120 further on, at 220, 470
        // and 720. With widths of 96 and 100 none of them overlap.
        const std::string x = std::to_string(100 + 250 * i);
        // The comma goes before each entry but the first, because JSON allows none after the last.
        if (i > 0) text += ",";
        text += R"({"name": ")" + std::string(values[i]) +
                R"(", "transform": {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [)" +
                x + R"(, 0], "sizeDelta": [96, 96]},
               "children": [{"name": "Fill", "transform": {"type": "RectTransform"},
                             "components": [{"type": "Image", "_type": "Filled", "_fillMethod": "Vertical", "_fillAmount": 0.5}]},
                            {"name": "Number", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]}]},
              {"name": ")" + std::string(values[i]) +
                R"(Quiz", "transform": {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [)" +
                std::to_string(100 + 250 * i + 120) + R"(, 0], "sizeDelta": [100, 56]},
               "components": [{"type": "Image"}, {"type": "Button", "_interactable": false}]})";
    }
    // Closes the Icons object and continues with its siblings. In the popup curve each key also
    // gives its two tangents; with both at 1 the line from (0,0) to (1,1) is straight, whereas the
    // bar's two-number keys get flat tangents.
    text += R"(]},
          {"name": "Hand", "active": false, "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]},
          {"name": "Guide", "transform": {"type": "RectTransform"},
           "components": [{"type": "Image"}, {"type": "Button", "_interactable": false}]}]},
       {"name": "Popup",
        "transform": {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -360], "sizeDelta": [160, 160]},
        "components": [{"type": "Image"},
          {"type": "GameValueChangeNotify", "_popupEffectTime": 0.6, "_holdTime": 2, "_timeToTop": 0.8,
           "_popupCurve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]},
           "_image": ")" + popupImage + R"(",
           "_topBarEducation": "Canvas/TopBar/Background/Icons/Education",
           "_topBarFamily": "Canvas/TopBar/Background/Icons/Family",
           "_topBarFriends": ")" + friendsTarget + R"(",
           "_positiveColor": "#00FF00", "_negativeColor": "#FF0000"}]}]},
    {"name": "InfoWindow", "components": [{"type": "UIInfoWindow", "_headerText": "Canvas/InfoWindow/Header"}],
     "transform": {"type": "RectTransform"},
     "children": [{"name": "Header", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]}]}
  ]}]})";
    return text;
}

// The runner, the database and the event counting come from GameRig. Inheriting it as protected
// still lets the test bodies use them, since TEST_F derives each test from the fixture.
class TopBarTest : public ::testing::Test, protected gametest::GameRig {
protected:
    void SetUp() override {
        quiz.SetIdentity("quizzes/values", "Quiz");
        // The quiz goes in before the manager is added, so the manager is handed a database that
        // already has one.
        database.AllQuizzes.push_back(&quiz);
        manager = &AddGameManager(database);
    }

    // Builds the canvas; the bar and the popup start on the next frame (run by this call).
    void Build(const std::string& scene = FixtureScene()) {
        sceneJson = nlohmann::json::parse(scene);
        engine::SceneBuilder builder(runner.GetWorld().ActiveScene(), nullptr, report);
        builder.AddScene(sceneJson, "topbar_fixture.json");
        builder.Build();
        // All objects must exist before paths can be resolved, and references must be resolved
        // before activation, so that the bar and popup find their parts when they start in the
        // Step below.
        builder.ResolveReferences();
        builder.Activate();
        // A failed ASSERT leaves only this method: the calling test goes on, with canvas, bar and
        // popup still null.
        ASSERT_TRUE(report.Empty()) << report.Format();
        // Canvas is the scene's one top-level object, so it is the first of the tops.
        canvas = builder.Tops().front().Get();
        bar = Find("TopBar").GetComponent<UITopBar>();
        popup = Find("TopBar/Popup").GetComponent<GameValueChangeNotify>();
        runner.Step();
    }

    // Paths start below the canvas, as in "TopBar/Popup", without the "Canvas/" that references in
    // the scene text carry. A wrong path throws, which GoogleTest reports as a failure with the
    // path in the message, instead of handing back null.
    engine::SceneObject& Find(const std::string& path) const {
        engine::SceneObject* found = canvas->Find(path);
        if (!found) throw std::runtime_error("no " + path + " in the fixture");
        return *found;
    }
    // Works because icon objects are named after the enum values: Family gives
    // "TopBar/Background/Icons/Family".
    static std::string IconPath(GameValueType type) { return "TopBar/Background/Icons/" + engine::EnumName(type); }
    engine::RectTransform& Root(GameValueType type) const {
        // The icon needs a RectTransform, since the result of the cast is dereferenced unchecked.
        return *dynamic_cast<engine::RectTransform*>(&Find(IconPath(type)).GetTransform());
    }
    engine::Image& Fill(GameValueType type) const { return *Find(IconPath(type) + "/Fill").GetComponent<engine::Image>(); }
    std::string Number(GameValueType type) const { return Find(IconPath(type) + "/Number").GetComponent<engine::Text>()->GetText(); }
    engine::Button& QuizButton(GameValueType type) const {
        // The quiz button is a sibling of the icon, not a child, hence the suffix on the path:
        // "Icons/FamilyQuiz".
        return *Find(IconPath(type) + "Quiz").GetComponent<engine::Button>();
    }
    engine::Button& GuideButton() const { return *Find("TopBar/Background/Guide").GetComponent<engine::Button>(); }
    engine::SceneObject& Hand() const { return Find("TopBar/Background/Hand"); }

    // Moves a value without any listener hearing it (before the bar starts).
    static void SetQuietly(GameValueType type, int value) {
        // Writes to the stored value itself and not through UpdateGameValue. Called before Build,
        // it sets what the bar shows first: with Family at 40, its number starts as "40".
        GameValue& gameValue = GameManager::GetValue(type);
        gameValue.SetCurrentValue(value);
    }
    int CountEvents(GameEvent e) const { return Count(e); }

    Quiz quiz;
    GameManager* manager = nullptr;
    nlohmann::json sceneJson;
    // Collects problems from loading or building; the fixtures demand that it is empty before they
    // go on.
    engine::ContentReport report;
    // The root for Find, null until Build or a derived fixture's loader has set it.
    engine::SceneObject* canvas = nullptr;
    UITopBar* bar = nullptr;
    GameValueChangeNotify* popup = nullptr;
};

}  // namespace topbartest
