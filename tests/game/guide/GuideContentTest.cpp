// The bundled guide content, loaded from a pack of its own: the info window template wired to its
// parts and its buttons bound by name, the first-dilemma tutorial in English and Krio, the
// information screen opening as a child and going back; both layouts readable and tappable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioTypes.h"
#include "engine/core/Time.h"
#include "engine/data/ContentPack.h"
#include "engine/data/Instantiate.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"
#include "engine/widgets/WidgetTypes.h"
#include "game/GameTypes.h"
#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/guide/InformationScreenUI.h"
#include "game/speech/Localization.h"
#include "tests/game/ContentSubset.h"
#include "tests/game/guide/InfoWindowRig.h"

namespace {

namespace fs = std::filesystem;
using Crossway::GameEvent;
using guidetest::InfoWindowRig;
using W = UIInfoWindowAccess;

// Screen-space bounds of a rectangle (canvas units: the tests draw at scale 1 on a 1280 x 720 screen).
engine::UiRect Bounds(const engine::SceneObject& object) {
    // The cast is to a reference, so an object without a RectTransform throws std::bad_cast
    // instead of giving a wrong rectangle.
    const auto& rect = dynamic_cast<const engine::RectTransform&>(object.GetTransform());
    const auto corners = rect.ScreenCorners();
    // All four values start from a real corner and not from zero, so a rectangle lying wholly away
    // from the origin still gets correct bounds. The loop then widens them, whatever order the
    // corners come in.
    float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
    for (const engine::Vector2& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        bottom = std::min(bottom, c.y);
        top = std::max(top, c.y);
    }
    return {left, bottom, right - left, top - bottom};
}
// The comparisons are strict, so rectangles that only share an edge do not overlap. With a from 0
// to 100 and b starting at 100, a.x + a.width is not greater than b.x and the result is false.
bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// The small margin lets a part that exactly fills its container pass in spite of float rounding.
bool Inside(const engine::UiRect& inner, const engine::UiRect& outer) {
    const float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

// Readable text and tappable buttons anywhere under root; the named parts inside container and apart.
void CheckLayout(engine::SceneObject& root, engine::SceneObject& container, const std::vector<std::string>& parts) {
    for (engine::Text* text : root.GetComponentsInChildren<engine::Text>(true)) {
        EXPECT_GE(text->FontSize(), 24) << text->Owner().Path();
    }
    for (engine::Button* button : root.GetComponentsInChildren<engine::Button>(true)) {
        const engine::UiRect r = Bounds(button->Owner());
        // The shorter side decides, so a button 200 wide and 40 high fails.
        EXPECT_GE(std::min(r.width, r.height), 48) << button->Owner().Path();
    }
    const engine::UiRect box = Bounds(container);
    EXPECT_TRUE(Inside(box, {0, 0, 1280, 720})) << container.Path() << " fits the screen";
    for (size_t i = 0; i < parts.size(); ++i) {
        // Each name must be a path that exists under the container, because the result of Find is
        // used without a check.
        const engine::UiRect a = Bounds(*container.Find(parts[i]));
        EXPECT_TRUE(Inside(a, box)) << parts[i];
        // Starting at i + 1 compares each pair once and never a part with itself. The six parts of
        // the info window give 15 pairs.
        for (size_t j = i + 1; j < parts.size(); ++j) {
            EXPECT_FALSE(Overlap(a, Bounds(*container.Find(parts[j])))) << parts[i] << " and " << parts[j];
        }
    }
}

// GoogleTest makes a new fixture for each test, so every test gets its own runner, freshly loaded
// pack and empty canvas.
class GuideContent : public ::testing::Test {
protected:
    // A failed assertion in here keeps the test body from running, so the tests can use the pack
    // and both templates without checking them again.
    void SetUp() override {
        engine::RegisterUiTypes();
        engine::RegisterWidgetTypes();
        engine::RegisterAudioTypes();
        RegisterGameTypes();
        engine::Canvas::SetScreenSize({1280, 720});
        // Checked before loading, so that art which was not generated gives a message saying what
        // to run.
        ASSERT_TRUE(fs::exists(gametest::ContentSubset::BundledContent() / "art/guide/panel.png")) << "run tools/make_art.sh";
        loaded = gametest::ContentSubset(runner.Platform().AppDataPath() / "pack", "Guide")
                     .Templates("ui")
                     .Assets("tutorials")
                     .Assets("texts/tutorials")
                     .Template("screens/info_window")
                     .Template("screens/information_screen")
                     .Media("art")
                     .Load(report);
        ASSERT_TRUE(loaded && report.Empty()) << report.Format();
        for (const char* name : {"screens/info_window", "screens/information_screen"}) {
            ASSERT_NE(loaded->FindTemplate(name), nullptr) << name;
        }

        canvas = &runner.CreateObject("Canvas");
        // The root gets a plain rectangle the size of the screen and no Canvas component, which
        // keeps the bounds in the same units as the 1280 x 720 box in CheckLayout.
        canvas->ReplaceTransform<engine::RectTransform>().SetSizeDelta({1280, 720});
    }

    engine::HeadlessRunner runner;
    engine::ContentReport report;
    std::unique_ptr<engine::ContentPack> loaded;
    engine::SceneObject* canvas = nullptr;
};

TEST_F(GuideContent, TheInfoWindowShowsTheFirstDilemmaTutorialPageByPageThroughItsButtons) {
    engine::SceneObject& root = engine::Instantiate(*loaded->FindTemplate("screens/info_window"), canvas);
    // The window has to go through a frame before its static instance and the state of its parts
    // are checked.
    runner.Step();
    UIInfoWindow* window = root.GetComponent<UIInfoWindow>();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(UIInfoWindow::instance.Get(), window);
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Warning), 0) << "every part of the window is wired";
    EXPECT_FALSE(W::Holder(*window)->Owner().ActiveSelf());
    EXPECT_FALSE(W::Tint(*window)->Enabled()) << "the closed tint catches no taps";

    ASSERT_EQ(W::Messages(*window).size(), 1u);
    Crossway::TutorialMessage* tutorial = W::Messages(*window)[0];
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->EventTrigger, GameEvent::FirstDilemmaOpen);
    EXPECT_FALSE(tutorial->Recurring);
    ASSERT_EQ(tutorial->Lines.size(), 3u);
    for (const auto& line : tutorial->Lines) {
        ASSERT_NE(line.Line, nullptr);
        const std::string english = line.Line->GetText(Language::English);
        const std::string krio = line.Line->GetText(Language::Krio);
        EXPECT_FALSE(english.empty());
        EXPECT_FALSE(krio.empty());
        EXPECT_NE(english, krio) << line.Line->Name();
        // The plain Text field has to repeat the English line, so code reading the field directly
        // and code asking for English show the same words.
        EXPECT_EQ(line.Line->Text, english);
    }

    // The window is opened the way the game does it, by raising the event, so this also covers the
    // window listening for it.
    Crossway::GameManager::OnGameEvent.Invoke(GameEvent::FirstDilemmaOpen);
    ASSERT_TRUE(UIInfoWindow::isOpened);
    EXPECT_EQ(W::Header(*window)->GetText(), tutorial->headline);
    runner.RunFor(1);
    CheckLayout(root, *root.Find("Holder/Card"), {"Header", "Content", "Picture", "Prev", "Next", "Exit"});

    // The page buttons call the window by method name.
    for (int page = 1; page <= 2; ++page) {
        // The page index counts from 0. Two presses go from page 0 to 1 and then 2, the last of
        // the three lines, where Exit must be shown.
        W::Next(*window)->Press();
        EXPECT_EQ(UIInfoWindow::pageIndex, page);
    }
    EXPECT_TRUE(InfoWindowRig::Shown(W::Exit(*window)));
    W::Prev(*window)->Press();
    EXPECT_EQ(UIInfoWindow::pageIndex, 1);
    // Goes back to the last page before pressing Exit, since that is the page on which Exit was
    // seen to be shown.
    W::Next(*window)->Press();
    W::Exit(*window)->Press();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // The window is expected to be closed and the tutorial marked as shown only after this time
    // has run, while the time scale must be back at 1 straight after the press.
    runner.RunFor(1);
    EXPECT_FALSE(UIInfoWindow::isOpened);
    EXPECT_TRUE(tutorial->HasBeenShown);

    // The same event is raised again. The tutorial is not recurring and is now marked as shown, so
    // the window must stay closed.
    Crossway::GameManager::OnGameEvent.Invoke(GameEvent::FirstDilemmaOpen);
    EXPECT_FALSE(UIInfoWindow::isOpened) << "the tutorial shows once";
}

TEST_F(GuideContent, TheInformationScreenOpensAsAChildWithThePlainTextAndGoesBack) {
    // The canvas stays inactive until the controller, the main screen and its Holder are in place,
    // so nothing starts half wired.
    canvas->SetActive(false);
    auto& manager = canvas->AddComponent<Crossway::CanvasController>();
    engine::SceneObject& mainObject = runner.CreateObject("Main", canvas);
    auto& mainScreen = mainObject.AddComponent<Crossway::UI::GameScreen>();
    mainScreen.Holder.Reset(&runner.CreateObject("Holder", &mainObject));
    // Naming the main screen as the opened window makes it the one expected to be open after the
    // first frame, and the one the information screen later opens over.
    manager.WindowOpened.Reset(&mainScreen);
    engine::SceneObject& root = engine::Instantiate(*loaded->FindTemplate("screens/information_screen"), canvas);
    canvas->SetActive(true);
    runner.Step();

    auto* screen = root.GetComponent<InformationScreenUI>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->InfoText && screen->BackButton);
    EXPECT_TRUE(screen->ChildWindow);
    EXPECT_FALSE(screen->IsOpen());
    ASSERT_TRUE(mainScreen.IsOpen());

    // The topic gets two different texts, and the language is set to that of the spoken one. If
    // the screen took the spoken text, the comparison below would show it.
    TopicInformation topic;
    topic.SetIdentity("topics/washing", "TopicInformation");
    topic.InformationText = "Wash your hands with soap.";
    TextWithSpeech spoken;
    spoken.SetText("Was yu an wit sop.", Language::Krio);
    topic.SetInformationTextWithSpeech(&spoken);
    Localization::TextLanguage = Language::Krio;
    screen->OpenInfoScreen(&topic);
    EXPECT_TRUE(screen->IsOpen());
    EXPECT_EQ(screen->InfoText->GetText(), "Wash your hands with soap.") << "the plain text, not the spoken one";
    // The controller must hold the screen as its child window and not as its main one, which is
    // why the main screen stays open beneath it.
    EXPECT_EQ(manager.ChildWindow.Get(), screen);
    EXPECT_TRUE(mainScreen.IsOpen()) << "a child opens over the main screen";
    CheckLayout(root, *root.Find("Holder/Card"), {"Title", "InfoText", "Back"});

    // Back closes the child only, and the main screen needs no reopening.
    screen->BackButton->Press();
    EXPECT_FALSE(screen->IsOpen());
    EXPECT_TRUE(mainScreen.IsOpen());
    // A null topic has to be refused without opening anything, so the screen is checked again
    // after the throw.
    EXPECT_THROW(screen->OpenInfoScreen(nullptr), engine::ArgumentError);
    EXPECT_FALSE(screen->IsOpen());
}

}  // namespace
