// The help window on a small window of the tests' own: one panel at a time and the pause it holds,
// the slide on real time with its curve and tint, closing twice, the help buttons following the
// minigame state; then the bundled template with its dictionary, its buttons bound by name and the
// top bar's logout asking first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollRect.h"
#include "game/core/GameManager.h"
#include "game/guide/DictionaryData.h"
#include "game/guide/UIHelpWindow.h"
#include "game/research/LogoutController.h"
#include "tests/game/ContentSubset.h"
#include "tests/game/GameRig.h"
#include "tests/game/ScreenBox.h"
#include "tests/game/guide/InfoWindowRig.h"

// The tests' view of the window's authored fields (a friend of UIHelpWindow).
struct UIHelpWindowAccess {
    // The holders come out as plain pointers through Get(), while Curve and AnimTime below return
    // references, so a test can change the slide in place before it opens a panel.
    static engine::RectTransform* Word(UIHelpWindow& w) { return w._wordDescriptionHolder.Get(); }
    static engine::RectTransform* Visit(UIHelpWindow& w) { return w._visitationHolder.Get(); }
    static engine::RectTransform* Logout(UIHelpWindow& w) { return w._logoutHolder.Get(); }
    static engine::Image* Tint(UIHelpWindow& w) { return w._backgroundTint.Get(); }
    static engine::SceneObject* Buttons(UIHelpWindow& w) { return w._buttons.Get(); }
    static engine::AnimationCurve& Curve(UIHelpWindow& w) { return w._windowToggleCurve; }
    static float& AnimTime(UIHelpWindow& w) { return w._windowToggleAnimTime; }
    // Looks the parts up by path under root and uses the results unchecked, so "Words", "Visit",
    // "Logout", "Tint" and "Buttons" must exist before the call. The cast to RectTransform is
    // unchecked too: each panel must already have had its transform replaced.
    static void Wire(UIHelpWindow& w, engine::SceneObject& root) {
        auto rect = [&](const char* path) { return static_cast<engine::RectTransform*>(&root.Find(path)->GetTransform()); };
        w._wordDescriptionHolder.Reset(rect("Words"));
        w._visitationHolder.Reset(rect("Visit"));
        w._logoutHolder.Reset(rect("Logout"));
        w._backgroundTint.Reset(root.Find("Tint")->GetComponent<engine::Image>());
        w._buttons.Reset(root.Find("Buttons"));
        // With a straight curve from 0 to 1 the panel's place can be worked out from the time:
        // half way through a slide it sits half a panel height down, at -360.
        w._windowToggleCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        w._tintOpenedColor = engine::Color(0, 0, 0, 0.8f);
        w._tintClosedColor = engine::Color(0, 0, 0, 0);
    }
};

namespace {

using Crossway::GameManager;
using H = UIHelpWindowAccess;

// Each test makes its own rig and window. The panels fill the canvas, so the distance a slide
// covers is the canvas height.
class HelpRig : public gametest::GameRig {
public:
    static constexpr float HEIGHT = 720;

    HelpRig() {
        canvas = &runner.CreateObject("Canvas");
        canvas->ReplaceTransform<engine::RectTransform>().SetSizeDelta({1280, HEIGHT});
    }

    // A window under the canvas with its tint, its buttons and three full-size panels, wired and awake.
    UIHelpWindow& AddWindow(const std::string& name = "HelpWindow") {
        engine::SceneObject& root = Rect(name, canvas);
        // The root stays inactive while the component is added and its fields are filled, so the
        // window wakes only at SetActive(true) below, with its references already set.
        root.SetActive(false);
        UIHelpWindow& window = root.AddComponent<UIHelpWindow>();
        Rect("Buttons", &root);
        Rect("Tint", &root).AddComponent<engine::Image>();
        for (const char* panel : {"Words", "Visit", "Logout"}) Rect(panel, &root);
        H::Wire(window, root);
        root.SetActive(true);
        return window;
    }

    static bool Shown(engine::RectTransform* panel) { return panel->Owner().ActiveSelf(); }
    // 0 means the panel is fully open and -HEIGHT that it is fully closed; a value above 0 means
    // it has overshot.
    static float PanelY(engine::RectTransform* panel) { return panel->AnchoredPosition().y; }

    engine::SceneObject* canvas = nullptr;

private:
    // Anchors at the parent's corners with a zero size delta make the rectangle as large as its
    // parent. The parent therefore needs a RectTransform with a size; here that chain ends at the
    // 1280 x 720 canvas.
    engine::SceneObject& Rect(const std::string& name, engine::SceneObject* parent) {
        engine::SceneObject& object = runner.CreateObject(name, parent);
        auto& rect = object.ReplaceTransform<engine::RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetSizeDelta({0, 0});
        return object;
    }
};

// One panel as a test parameter: the method that opens it and the accessor that finds its holder.
// The accessor also serves as the panel's identity, since the tests compare these function
// pointers to tell whether two cases mean the same panel.
struct PanelCase {
    const char* name;
    void (UIHelpWindow::*enter)();
    engine::RectTransform* (*panel)(UIHelpWindow&);
};
// GoogleTest picks this overload up by argument-dependent lookup and so prints the case's name in
// failures, not its raw bytes.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

const std::vector<PanelCase> PANELS = {
    {"WordDescription", &UIHelpWindow::EnterWordDescriptionWindow, &H::Word},
    {"Visitation", &UIHelpWindow::EnterVisitationWindow, &H::Visit},
    {"LogoutConfirmation", &UIHelpWindow::EnterLogoutConfirmationWindow, &H::Logout},
};

class HelpWindowPanel : public ::testing::TestWithParam<PanelCase> {};

// Each panel opens alone and holds the pause; the other buttons do nothing while it is open, and
// the game runs again only once its closing slide has ended.
TEST_P(HelpWindowPanel, OpensAloneAndHoldsThePauseUntilItsClosingSlideEnds) {
    const PanelCase& c = GetParam();
    HelpRig rig;
    UIHelpWindow& window = rig.AddWindow();
    // The closed state is checked after one frame, so it covers what the window does at its start
    // and not just how the rig built it.
    rig.runner.Step();
    for (const PanelCase& any : PANELS) EXPECT_FALSE(HelpRig::Shown(any.panel(window))) << "starts closed: " << any.name;
    EXPECT_FALSE(H::Tint(window)->Enabled());
    // The timer needs 0.25 s of game time and starts before the panel opens. About 1.8 s of real
    // time then pass with the panel open or closing, so it could only finish early if the pause
    // leaked.
    guidetest::GameTimer& timer = rig.runner.CreateObject("Timer").AddComponent<guidetest::GameTimer>();
    timer.Begin(0.25);

    (window.*c.enter)();
    EXPECT_TRUE(UIHelpWindow::isOpened);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(H::Tint(window)->Enabled());
    // 0.3 s leaves the one-second slide still under way, so the extra presses below arrive in the
    // middle of the opening.
    rig.runner.RunFor(0.3);
    // The loop also presses the open panel's own button, so entering the same panel twice must
    // change nothing either.
    for (const PanelCase& other : PANELS) (window.*other.enter)();
    for (const PanelCase& other : PANELS) {
        EXPECT_EQ(HelpRig::Shown(other.panel(window)), other.panel == c.panel) << "only one panel at a time: " << other.name;
    }
    // Together with the 0.3 s above this makes 1.3 s, past the end of the slide, so the panel must
    // rest at exactly 0 in spite of the extra presses.
    rig.runner.RunFor(1);
    EXPECT_FLOAT_EQ(HelpRig::PanelY(c.panel(window)), 0);
    EXPECT_FALSE(timer.done) << "game time stands still while a panel is open";

    window.ExitWindow();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "closing keeps the pause until the slide ends";
    rig.runner.RunFor(0.5);
    EXPECT_TRUE(UIHelpWindow::isOpened);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // Half of a one-second slide on the straight curve leaves the panel near -360. The tolerance
    // of 3% of the height, 21.6 units, takes up the frame by which the sampled moment may be off.
    EXPECT_NEAR(HelpRig::PanelY(c.panel(window)), -HelpRig::HEIGHT / 2, HelpRig::HEIGHT * 0.03);
    EXPECT_FALSE(timer.done);
    // 0.5 s and 0.6 s add up to 1.1 s, just past the closing slide. Only then may the flag, the
    // time scale, the panel and the tint all go back.
    rig.runner.RunFor(0.6);
    EXPECT_FALSE(UIHelpWindow::isOpened);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(HelpRig::Shown(c.panel(window)));
    EXPECT_FALSE(H::Tint(window)->Enabled());
    EXPECT_FLOAT_EQ(H::Tint(window)->Color().a, 0);
    // The timer has had about 0.1 s of game time since the slide ended; 0.3 s more brings it past
    // its 0.25 s.
    rig.runner.RunFor(0.3);
    EXPECT_TRUE(timer.done) << "game time runs again";

    // Another panel may open now.
    const PanelCase& next = c.panel == PANELS[0].panel ? PANELS[1] : PANELS[0];
    (window.*next.enter)();
    // The next panel differs from the one just closed: the visitation panel follows the word
    // panel, and the word panel follows the other two.
    EXPECT_TRUE(HelpRig::Shown(next.panel(window)));
    EXPECT_FALSE(HelpRig::Shown(c.panel(window)));
}

// The lambda turns each case's name into the last part of the test name. GoogleTest accepts only
// letters, digits and underscores there and wants no duplicates, so names in PANELS must keep to
// that.
INSTANTIATE_TEST_SUITE_P(Panels, HelpWindowPanel, ::testing::ValuesIn(PANELS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HelpWindowSlide, SlidesOnRealTimeAlongTheCurveWithALinearTint) {
    HelpRig rig;
    UIHelpWindow& window = rig.AddWindow();
    H::AnimTime(window) = 2;
    // The last key sits at progress 0.5 with the value 1.4, so half way through the two-second
    // slide the curve is well past the open position.
    H::Curve(window) = engine::AnimationCurve::Linear(0, 0, 0.5f, 1.4f);  // overshoots half way
    window.EnterVisitationWindow();
    // No frame has run yet, so the opening call itself must put the panel at its starting place;
    // otherwise it would show at the wrong spot for a frame.
    EXPECT_NEAR(HelpRig::PanelY(H::Visit(window)), -HelpRig::HEIGHT, 1e-3) << "starts one panel height down";
    rig.runner.RunFor(1);
    // Solves the panel's place for the curve value: y = (value - 1) * 720, so 1.4 puts the panel
    // at +288, and 1 + 288 / 720 gives 1.4 again.
    EXPECT_NEAR(1 + HelpRig::PanelY(H::Visit(window)) / HelpRig::HEIGHT, 1.4f, 0.03f) << "the curve is not clamped";
    // Half way from alpha 0 to 0.8 is 0.4. A tint driven by the curve would already be beyond its
    // opened colour here.
    EXPECT_NEAR(H::Tint(window)->Color().a, 0.4f, 0.03f) << "the tint follows the progress, not the curve";
    rig.runner.RunFor(1.1);
    // The curve ends on 1.4, not 1, so the resting place of 0 cannot come from the curve; the end
    // of the slide has to set it.
    EXPECT_FLOAT_EQ(HelpRig::PanelY(H::Visit(window)), 0);
    EXPECT_FLOAT_EQ(H::Tint(window)->Color().a, 0.8f);
}

TEST(HelpWindowSlide, ClosingWhileClosedFailsAndChangesNothing) {
    HelpRig rig;
    UIHelpWindow& window = rig.AddWindow();
    // 0.5 is neither the paused scale nor the running one, so a stray write of 0 or 1 by the
    // failing call would show.
    engine::Time::SetTimeScale(0.5f);
    // A try block is used because the message is checked as well as the type. FAIL() leaves the
    // test at once if nothing is thrown.
    try {
        window.ExitWindow();
        FAIL() << "closing a closed window must fail";
    } catch (const engine::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Window already closed.");
    }
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_FALSE(UIHelpWindow::isOpened);

    engine::Time::SetTimeScale(1);
    window.EnterWordDescriptionWindow();
    // Closing comes in the same frame as opening, before the slide has moved at all; 1.2 s then
    // cover the whole closing slide.
    window.ExitWindow();
    rig.runner.RunFor(1.2);
    EXPECT_THROW(window.ExitWindow(), engine::InvalidOperationError) << "also after a full open and close";
    EXPECT_FALSE(HelpRig::Shown(H::Word(window)));
}

TEST(HelpWindowSlide, ClosingDuringTheOpeningSlideEndsClosed) {
    HelpRig rig;
    UIHelpWindow& window = rig.AddWindow();
    window.EnterLogoutConfirmationWindow();
    // At 0.4 s the opening slide is unfinished and the panel is still on its way up when the
    // closing starts.
    rig.runner.RunFor(0.4);
    window.ExitWindow();
    rig.runner.RunFor(1.5);
    EXPECT_FALSE(UIHelpWindow::isOpened);
    EXPECT_FALSE(HelpRig::Shown(H::Logout(window)));
    // Ending at the full height below shows that the opening slide no longer moves the panel; two
    // slides running at once would fight over its place.
    EXPECT_FLOAT_EQ(HelpRig::PanelY(H::Logout(window)), -HelpRig::HEIGHT);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST(HelpWindowInstance, ALaterWindowRemovesItsOwnObject) {
    HelpRig rig;
    UIHelpWindow& first = rig.AddWindow("First");
    // The Ref turns empty once its object is destroyed, so it can be tested afterwards where a
    // plain pointer would dangle. The second window's owner is still read here, so the object must
    // outlive AddWindow.
    engine::Ref<engine::SceneObject> second(&rig.AddWindow("Second").Owner());
    EXPECT_EQ(UIHelpWindow::instance.Get(), &first);
    // The step lets the pending destruction take effect; until then only the unchanged instance
    // can be checked.
    rig.runner.Step();
    EXPECT_FALSE(second) << "the copy destroyed its own object";
}

TEST(HelpWindowButtons, HideWithinOnePhysicsStepOfAMinigameAndComeBackAfter) {
    HelpRig rig;
    UIHelpWindow& window = rig.AddWindow();
    rig.runner.Step();
    engine::SceneObject& buttons = *H::Buttons(window);
    ASSERT_TRUE(buttons.ActiveSelf());
    // Waits are measured in physics steps because that is the longest the buttons may lag behind
    // the minigame flag.
    const double step = engine::Time::FixedDeltaTime();
    // The second round shows that hiding and showing works again and is not a one-time switch.
    // Each round ends with the flag off, so the static does not carry over into later tests.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        GameManager::MiniGameRunning = true;
        rig.runner.RunFor(step);
        EXPECT_FALSE(buttons.ActiveSelf()) << "hidden within one physics step";
        rig.runner.RunFor(step * 5);
        EXPECT_FALSE(buttons.ActiveSelf()) << "stays hidden while the minigame runs";
        GameManager::MiniGameRunning = false;
        rig.runner.RunFor(step);
        EXPECT_TRUE(buttons.ActiveSelf()) << "shown again when it ends";
    }
    // The flag does not change here, only the object does. A window that reacted just to changes
    // of the flag would leave the buttons hidden.
    buttons.SetActive(false);
    rig.runner.RunFor(step);
    EXPECT_TRUE(buttons.ActiveSelf()) << "the buttons follow the minigame state, whoever hid them";
}

// --- The bundled template ---

class HelpContent : public gametest::GameRig, public ::testing::Test {
protected:
    // Runs before each test on a fresh fixture. A failed ASSERT in here keeps the test body from
    // running, so the tests may use loaded, root and window without checking them again.
    void SetUp() override {
        // Set before the template is made, and equal to the canvas size and to the limits in
        // CheckReadable; the three have to change together.
        engine::Canvas::SetScreenSize({1280, 720});
        loaded = gametest::ContentSubset(runner.Platform().AppDataPath() / "pack", "Help")
                     .Templates("ui")
                     .Assets("dictionary")
                     .Template("screens/help_window")
                     .Media("art")
                     .Load(report);
        ASSERT_TRUE(loaded && report.Empty()) << report.Format();
        canvas = &runner.CreateObject("Canvas");
        canvas->ReplaceTransform<engine::RectTransform>().SetSizeDelta({1280, 720});
        root = &engine::Instantiate(*loaded->FindTemplate("screens/help_window"), canvas);
        // One frame lets the new objects start before a test looks at them.
        runner.Step();
        window = root->GetComponent<UIHelpWindow>();
        ASSERT_NE(window, nullptr);
    }

    // Reports the missing path and then throws, since a reference cannot stand for "no button".
    // GoogleTest turns the exception into a failure of this test, and the later ones still run.
    engine::Button& ButtonAt(const std::string& path) {
        engine::SceneObject* object = root->Find(path);
        EXPECT_NE(object, nullptr) << path;
        engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (!button) throw engine::KeyNotFoundError("no button at " + path);
        return *button;
    }

    // Every text readable and every button tappable under the panel, all inside the screen.
    static void CheckReadable(engine::SceneObject& panel) {
        for (engine::Text* text : panel.GetComponentsInChildren<engine::Text>(false)) {
            EXPECT_GE(text->FontSize(), 24) << text->Owner().Path();
        }
        for (engine::Button* button : panel.GetComponentsInChildren<engine::Button>(false)) {
            const gametest::ScreenBox box = gametest::BoxOf(button->Owner());
            // The smaller side decides: a button of 200 by 40 fails with 40, however wide it is.
            // EXPECT lets the loop go on, so one run lists each button that is too small.
            EXPECT_GE(std::min(box.right - box.left, box.top - box.bottom), 48) << box.name;
            EXPECT_TRUE(box.left >= 0 && box.bottom >= 0 && box.right <= 1280 && box.top <= 720) << box.name;
        }
    }

    engine::ContentReport report;
    // Held for the whole test, because the template and the dictionary are reached through
    // pointers obtained from the pack.
    std::unique_ptr<engine::ContentPack> loaded;
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* root = nullptr;
    UIHelpWindow* window = nullptr;
};

TEST_F(HelpContent, TheHelpButtonsOpenTheirPanelsAndEachPanelClosesByName) {
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Warning), 0) << "every part of the window is wired";
    // Checked before the loop, which dereferences these holders through the accessors.
    ASSERT_TRUE(H::Word(*window) && H::Visit(*window) && H::Logout(*window) && H::Buttons(*window));
    CheckReadable(*H::Buttons(*window));
    struct Press {
        const char* button;
        engine::RectTransform* (*panel)(UIHelpWindow&);
        const char* close;
    };
    // The visitation panel appears twice because it has two buttons that close it. Each row needs
    // the row before to have closed its panel, as an open window ignores the help buttons.
    const std::vector<Press> presses = {{"Buttons/Words", &H::Word, "Words/Sheet/Close"},
                                        {"Buttons/Visit", &H::Visit, "Visit/Card/Close"},
                                        {"Buttons/Visit", &H::Visit, "Visit/Card/Done"},
                                        {"", &H::Logout, "Logout/Card/No"}};  // opened from the top bar
    for (const Press& press : presses) {
        SCOPED_TRACE(press.close);
        if (*press.button) {
            ButtonAt(press.button).Press();
        } else {
            window->EnterLogoutConfirmationWindow();
        }
        ASSERT_TRUE(UIHelpWindow::isOpened);
        // One second must be enough for the template's own slide time, since the panel has to rest
        // at exactly 0 afterwards and be gone one second after its close button.
        runner.RunFor(1);
        EXPECT_FLOAT_EQ(press.panel(*window)->AnchoredPosition().y, 0);
        CheckReadable(press.panel(*window)->Owner());
        ButtonAt(press.close).Press();
        runner.RunFor(1);
        EXPECT_FALSE(UIHelpWindow::isOpened);
        EXPECT_FALSE(press.panel(*window)->Owner().ActiveSelf());
    }
}

TEST_F(HelpContent, TheWordPanelListsTheDictionaryInOrder) {
    const DictionaryData* dictionary = loaded->Assets().Get<DictionaryData>("dictionary/words");
    ASSERT_NE(dictionary, nullptr);
    ASSERT_GE(dictionary->dictionary.size(), 10u);
    window->EnterWordDescriptionWindow();
    runner.RunFor(1);
    engine::SceneObject* content = root->Find("Words/Sheet/List/Content");
    ASSERT_NE(content, nullptr);
    const std::vector<engine::SceneObject*> entries = content->Children();
    // The sizes must match before the loop, which uses one index for both lists.
    ASSERT_EQ(entries.size(), dictionary->dictionary.size());
    // Higher than an entry can lie, so the first one passes without a special case.
    float previousTop = 1e9f;
    for (size_t i = 0; i < entries.size(); ++i) {
        const DictionaryData::WordDescription& word = dictionary->dictionary[i];
        SCOPED_TRACE(word.word);
        EXPECT_EQ(entries[i]->Name(), word.word);
        EXPECT_EQ(entries[i]->Find("Word")->GetComponent<engine::Text>()->GetText(), word.word);
        EXPECT_EQ(entries[i]->Find("Description")->GetComponent<engine::Text>()->GetText(), word.description);
        EXPECT_LE(word.description.size(), 160u) << "short enough for the entry";
        const gametest::ScreenBox box = gametest::BoxOf(*entries[i]);
        // Compares an entry's top with the bottom of the one before, so entries may neither
        // overlap nor touch: after a bottom of 500 the next top must be below 500. This also
        // proves the order on screen, not just among the children.
        EXPECT_LT(box.top, previousTop) << "entries run down the list";
        previousTop = box.bottom;
    }
    EXPECT_NE(root->Find("Words/Sheet/List")->GetComponent<engine::ScrollRect>(), nullptr) << "the list scrolls";
}

TEST_F(HelpContent, YesOnTheLogoutPanelClosesItAndLogsOut) {
    auto* logout = root->GetComponent<LogoutController>();
    ASSERT_NE(logout, nullptr);
    window->EnterLogoutConfirmationWindow();
    runner.RunFor(1);
    // Drops what was recorded while the panel opened, so the count below covers the press alone.
    events.clear();
    ButtonAt("Logout/Card/Yes").Press();
    // Checked before another frame runs: the press itself has to start the logout, while the
    // panel's closing slide still lies ahead.
    EXPECT_TRUE(logout->PostQuestionnaireStarted());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], Crossway::GameEvent::PostQuestionnaire);
    runner.RunFor(1);
    EXPECT_FALSE(UIHelpWindow::isOpened);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the questionnaire does not open over a paused game";
}

}  // namespace
