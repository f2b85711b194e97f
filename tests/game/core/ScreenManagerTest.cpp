/*
 * Drives the CanvasController and its GameScreens on a headless rig and checks which screens show,
 * which are recorded as the main and child window, and how often each raised OnClose. A test
 * builds a ScreenRig, adds screens and sets the manager's references, and then calls Begin, which
 * runs the manager's Start, so anything Start must see has to be in place by then. It then opens
 * or closes screens through their own methods or the controller's static entry points, and reads
 * back IsOpen, WindowOpened, ChildWindow and the rig's recorded closes and events. Those lists
 * also pick up what Start did, so tests clear them first when they count only later calls.
 * Instance, firstTimeStart and MiniGameRunning are statics, not members of a rig, so they can
 * outlast one.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/core/World.h"
#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "tests/game/core/ScreenRig.h"

namespace {

using Crossway::CanvasController;
using Crossway::GameEvent;
using Crossway::UI::GameScreen;
using crossway_test::ScreenRig;

// --- Main and child screens, the back key ---

// One step of a screen sequence: open a screen by name, or press the back key.
struct Step {
    std::string open;  // empty: the back key
};
// Wraps a name in a Step so the case table reads as a list of actions. The name must be a key of
// the test's screens map, or its at() throws.
Step Open(const std::string& name) { return {name}; }
const Step BACK{};

// One row of the table: the steps to take and the complete state expected after the last one.
// Screens left out of open must be hidden, and those left out of closes must have raised no
// OnClose, so a row also fails on side effects it doesn't mention.
struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> open;         // screens shown at the end; the others are hidden
    std::map<std::string, int> closes;     // OnClose raised after Start, per screen
    std::string main;                      // WindowOpened at the end
    std::string child;                     // ChildWindow at the end, "" for none
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failures instead of a dump of the struct's bytes.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class ScreenSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

// Runs a row against five screens, four added here and the rig's own Map. State is compared only
// after the last step, so a row that needs an intermediate state checked has to end there.
TEST_P(ScreenSequenceTest, MainAndChildScreensFollowTheRules) {
    const SequenceCase& c = GetParam();
    ScreenRig rig;
    std::map<std::string, GameScreen*> screens = {{"Map", rig.map}};
    // A quiz-like child that stays open over main-screen changes, a plain child, and two main screens.
    screens["Quiz"] = &rig.AddScreen("Quiz", true, true);
    // The second argument makes a screen a child and the third keeps it open when the main screen
    // changes; with neither given, as for Dilemma and End, it is a main screen.
    screens["Child"] = &rig.AddScreen("Child", true, false);
    screens["Dilemma"] = &rig.AddScreen("Dilemma");
    screens["End"] = &rig.AddScreen("End");
    rig.Begin();
    // Start closes the screens, which already counts one OnClose for Map; without this the
    // expected counts would be one too high.
    rig.closes.clear();

    for (const Step& step : c.steps) {
        if (step.open.empty()) {
            rig.PressBack();
        } else {
            screens.at(step.open)->Open();
            rig.runner.Step();
        }
    }

    // Goes over every screen rather than only the listed ones, so a screen wrongly left open or
    // closed once too often is caught too.
    for (const auto& [name, screen] : screens) {
        const bool shouldBeOpen = std::find(c.open.begin(), c.open.end(), name) != c.open.end();
        EXPECT_EQ(screen->IsOpen(), shouldBeOpen) << name;
        const auto expected = c.closes.find(name);
        EXPECT_EQ(rig.Closes(name), expected == c.closes.end() ? 0 : expected->second) << name << " OnClose";
    }
    // An empty name in the row stands for no recorded window, so the reference must then be null.
    EXPECT_EQ(rig.manager->WindowOpened.Get(), c.main.empty() ? nullptr : screens.at(c.main));
    EXPECT_EQ(rig.manager->ChildWindow.Get(), c.child.empty() ? nullptr : screens.at(c.child));
}

// In the first row Map becomes the main window and Quiz the child; opening Dilemma closes Map once
// and empties ChildWindow but leaves Quiz showing, so back finds nothing to close. The reopening
// rows fix an order: the recorded screen is closed before the new one is shown, since the other
// way round a screen opened twice would end hidden. The row names become test names, so they must
// be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ScreenSequenceTest,
    ::testing::Values(
        // The remaining child stays visible but is no longer tracked, so back does nothing.
        SequenceCase{"RemainingChildOutlivesAMainChange",
                     {Open("Map"), Open("Quiz"), Open("Dilemma"), BACK},
                     {"Quiz", "Dilemma"},
                     {{"Map", 1}},
                     "Dilemma",
                     ""},
        SequenceCase{"PlainChildClosesWithTheMainScreen",
                     {Open("Map"), Open("Child"), Open("End")},
                     {"End"},
                     {{"Map", 1}, {"Child", 1}},
                     "End",
                     ""},
        SequenceCase{"ReopeningTheMainScreenClosesItOnceAndShowsIt",
                     {Open("Map"), Open("Map")},
                     {"Map"},
                     {{"Map", 1}},
                     "Map",
                     ""},
        // The child stays tracked after back, so every press closes it again.
        SequenceCase{"BackTwiceClosesTheTrackedChildTwice",
                     {Open("Map"), Open("Child"), BACK, BACK},
                     {"Map"},
                     {{"Child", 2}},
                     "Map",
                     "Child"},
        SequenceCase{"BackClosesARemainingChildWhileItIsTracked",
                     {Open("Map"), Open("Quiz"), BACK},
                     {"Map"},
                     {{"Quiz", 1}},
                     "Map",
                     "Quiz"},
        SequenceCase{"BackNeverClosesAMainScreen", {Open("Map"), BACK, BACK}, {"Map"}, {}, "Map", ""},
        SequenceCase{"ANewChildClosesTheTrackedOne",
                     {Open("Map"), Open("Child"), Open("Quiz")},
                     {"Map", "Quiz"},
                     {{"Child", 1}},
                     "Map",
                     "Quiz"},
        SequenceCase{"ReopeningTheTrackedChildClosesItOnceAndShowsIt",
                     {Open("Map"), Open("Child"), Open("Child")},
                     {"Map", "Child"},
                     {{"Child", 1}},
                     "Map",
                     "Child"}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

// IsOpen has no flag of its own to go stale: switching off the canvas above the Holder makes it
// false without a Close, and switching it back on restores it. Close doesn't test whether the
// screen is open, so two calls raise OnClose twice.
TEST(GameScreenTest, IsOpenFollowsTheHolderInTheHierarchyAndAClosedScreenClosesAgain) {
    ScreenRig rig;
    GameScreen& screen = rig.AddScreen("Screen");
    rig.Begin();
    screen.Open();
    EXPECT_TRUE(screen.IsOpen());
    rig.canvas->SetActive(false);
    EXPECT_FALSE(screen.IsOpen()) << "a Holder under an inactive parent is not open";
    rig.canvas->SetActive(true);

    rig.closes.clear();
    screen.Close();
    screen.Close();
    EXPECT_FALSE(screen.IsOpen());
    EXPECT_EQ(rig.Closes("Screen"), 2);
}

TEST(GameScreenTest, AScreenWithoutAHolderSaysWhichScreenItIs) {
    ScreenRig rig;
    GameScreen& screen = rig.AddScreen("Broken");
    // Must come before Begin, so that Start itself meets the screen without a Holder.
    screen.Holder.Reset();
    GameScreen& fine = rig.AddScreen("Fine");
    // Before Start, WindowOpened holds the screen to show first; afterwards it records the current
    // main screen.
    rig.manager->WindowOpened.Reset(&fine);
    rig.Begin();

    // Start closes the other screens and opens the first one in spite of the broken screen.
    EXPECT_TRUE(rig.runner.Log().Contains(engine::LogLevel::Error, "'Canvas/Broken' has no Holder"));
    EXPECT_TRUE(fine.IsOpen());
    EXPECT_FALSE(rig.map->IsOpen());
    EXPECT_FALSE(screen.IsOpen());
    try {
        // Start only logs the missing Holder and carries on with the other screens, but a direct
        // Open throws to its caller. The error names the screen by its path.
        screen.Open();
        FAIL() << "opened a screen without a Holder";
    } catch (const engine::MissingReferenceError& error) {
        EXPECT_NE(std::string(error.what()).find("'Canvas/Broken' has no Holder"), std::string::npos) << error.what();
    }
}

// --- Start ---

TEST(CanvasControllerStartTest, ClosesEveryScreenThenOpensTheAuthoredFirstScreenAndSurvivesSceneLoads) {
    ScreenRig rig;
    GameScreen& welcome = rig.AddScreen("Welcome");
    // A screen outside the canvas is closed too.
    engine::SceneObject& elsewhere = rig.runner.CreateObject("Elsewhere");
    // Its parent is an object beside the canvas, so a search limited to the canvas's children
    // would miss it.
    GameScreen& outside = rig.AddScreen("Outside", false, false, &elsewhere);
    rig.manager->WindowOpened.Reset(&welcome);
    rig.Begin();

    EXPECT_EQ(CanvasController::Instance.Get(), rig.manager);
    // The canvas has been moved into the world's persistent scene, which is what lets it outlive a
    // scene load.
    EXPECT_EQ(&rig.canvas->GetScene(), &rig.runner.GetWorld().PersistentScene());
    EXPECT_TRUE(welcome.IsOpen());
    EXPECT_EQ(rig.manager->WindowOpened.Get(), &welcome);
    for (GameScreen* closed : std::vector<GameScreen*>{rig.map, rig.community, &outside}) {
        EXPECT_FALSE(closed->IsOpen()) << closed->Path();
    }
    // The list isn't cleared in this test, so the single close of each is the one made by Start.
    EXPECT_EQ(rig.Closes("Map"), 1);
    EXPECT_EQ(rig.Closes("Outside"), 1);
}

// The copy is given Welcome as its first screen while Map is showing. Had its Start run in full,
// Welcome would be open and Map closed, so the checks below tell an early exit from a complete
// start.
TEST(CanvasControllerStartTest, ASecondManagerDestroysItselfAndLeavesTheScreensAlone) {
    ScreenRig rig;
    GameScreen& welcome = rig.AddScreen("Welcome");
    rig.manager->WindowOpened.Reset(&welcome);
    rig.Begin();
    rig.map->Open();
    rig.closes.clear();

    engine::SceneObject& copy = rig.runner.CreateObject("CanvasCopy");
    copy.AddComponent<CanvasController>().WindowOpened.Reset(&welcome);
    // The reference turns false once its object is destroyed, which lets the test ask about the
    // copy without touching a dead object.
    engine::Ref<engine::SceneObject> copyRef(copy);
    rig.runner.Step();

    EXPECT_FALSE(copyRef) << "the copy's object is destroyed";
    EXPECT_TRUE(rig.runner.Log().Contains(engine::LogLevel::Info, "Destroying CanvasCopy"));
    EXPECT_EQ(CanvasController::Instance.Get(), rig.manager);
    EXPECT_TRUE(rig.map->IsOpen());
    EXPECT_FALSE(welcome.IsOpen());
    EXPECT_EQ(rig.Closes("Map"), 0);
}

// --- Static entry points ---

TEST(CanvasControllerTest, OnlyTheCommunityIsAGameScreenByName) {
    ScreenRig rig;
    rig.Begin();
    rig.map->Open();

    CanvasController::OpenGameScreen("community");
    EXPECT_TRUE(rig.community->IsOpen());
    EXPECT_EQ(rig.manager->WindowOpened.Get(), rig.community);

    // The match is exact and case-sensitive: "Community" is refused although "community" opened
    // the screen above. A refused name must leave both the recorded window and the visible screen
    // as they were.
    for (const std::string name : {"Community", "map", "", "quiz"}) {
        try {
            CanvasController::OpenGameScreen(name);
            FAIL() << "opened \"" << name << "\"";
        } catch (const engine::NotImplementedError& error) {
            EXPECT_EQ(std::string(error.what()), "No implementation for \"<i>" + name + "</i>\" Game Screen");
        }
        EXPECT_EQ(rig.manager->WindowOpened.Get(), rig.community) << name;
        EXPECT_TRUE(rig.community->IsOpen()) << name;
    }
}

TEST(CanvasControllerTest, OnlyTheFirstMapOpeningOfTheProcessClosesThePreQuestionnaire) {
    // Held by pointer so that the first rig can be destroyed before the second is built, as one
    // game ending before the next begins.
    auto rig = std::make_unique<ScreenRig>();
    rig->Begin();
    ASSERT_TRUE(CanvasController::firstTimeStart);

    // The map itself raises PreQuestionnaire on every opening until it is first dragged.
    const std::vector<GameEvent> mapOpening = {GameEvent::MapOpened, GameEvent::PreQuestionnaire};
    CanvasController::OpenMap(true);
    // ClosedPreQuestionnaire comes before the map's own events, and only on this first call, which
    // also clears firstTimeStart. The later openings raise just the two events in mapOpening.
    EXPECT_EQ(rig->events, (std::vector<GameEvent>{GameEvent::ClosedPreQuestionnaire, GameEvent::MapOpened,
                                                   GameEvent::PreQuestionnaire}));
    EXPECT_TRUE(rig->map->IsOpen());
    EXPECT_FALSE(CanvasController::firstTimeStart);

    rig->events.clear();
    CanvasController::OpenMap(true);
    EXPECT_EQ(rig->events, mapOpening);

    // The next game's screen manager leaves the process-wide flag cleared. (Each test runner starts
    // from the statics of a fresh process, so the flag is put back as the first game left it.)
    rig.reset();
    ScreenRig second;
    CanvasController::firstTimeStart = false;
    second.Begin();
    EXPECT_FALSE(CanvasController::firstTimeStart);
    CanvasController::OpenMap(true);
    EXPECT_EQ(second.events, mapOpening);
}

TEST(CanvasControllerTest, CloseCommunityClosesItAndOpensTheMap) {
    ScreenRig rig;
    rig.Begin();
    rig.community->OpenCommunity();
    // Drops the closes and events of Start and of opening the community, leaving only what
    // CloseCommunity causes.
    rig.closes.clear();
    rig.events.clear();

    rig.community->CloseCommunity();
    EXPECT_FALSE(rig.community->IsOpen());
    EXPECT_TRUE(rig.map->IsOpen());
    EXPECT_EQ(rig.manager->WindowOpened.Get(), rig.map);
    // Its own close, then the change of main screen closes it once more.
    EXPECT_EQ(rig.Closes("Community"), 2);
    // The map offers the game manager's dilemmas; the rig's database has none.
    EXPECT_EQ(rig.events, (std::vector<GameEvent>{GameEvent::MapOpened, GameEvent::PreQuestionnaire,
                                                  GameEvent::PostQuestionnaire}));
}

// With framesRunning 0 the minigame flag is already false when the routine starts, which covers
// the path without any waiting.
struct AfterMiniCase {
    const char* name;
    bool mainScreenOpen;    // a main screen is recorded when the routine starts
    int framesRunning;      // frames the minigame still runs
};
void PrintTo(const AfterMiniCase& c, std::ostream* os) { *os << c.name; }

class OpenMapAfterMiniTest : public ::testing::TestWithParam<AfterMiniCase> {};

// The main screen closes during the call itself, while the map waits for a frame step that finds
// MiniGameRunning false. For the row with 90 frames, the map stays closed for 90 steps and opens
// on the 91st, and Dilemma is closed once by the call and once by the map's opening, 2 in all.
TEST_P(OpenMapAfterMiniTest, ClosesTheMainScreenAndOpensTheMapOnceNoMinigameRuns) {
    const AfterMiniCase& c = GetParam();
    ScreenRig rig;
    GameScreen& dilemma = rig.AddScreen("Dilemma");
    rig.Begin();
    if (c.mainScreenOpen) dilemma.Open();
    rig.closes.clear();
    Crossway::GameManager::MiniGameRunning = c.framesRunning > 0;

    CanvasController::OpenMapAfterMini();
    EXPECT_FALSE(dilemma.IsOpen());
    EXPECT_EQ(rig.Closes("Dilemma"), c.mainScreenOpen ? 1 : 0);
    if (c.mainScreenOpen) {
        EXPECT_EQ(rig.manager->WindowOpened.Get(), &dilemma) << "stays recorded";
    }

    for (int frame = 0; frame < c.framesRunning; ++frame) {
        rig.runner.Step();
        EXPECT_FALSE(rig.map->IsOpen()) << "frame " << frame << " while the minigame runs";
    }
    Crossway::GameManager::MiniGameRunning = false;
    // Clearing the flag opens nothing by itself; the routine notices on the next step. With no
    // minigame at all the map likewise isn't open until one step after the call.
    EXPECT_FALSE(rig.map->IsOpen());
    rig.runner.Step();
    EXPECT_TRUE(rig.map->IsOpen());
    EXPECT_EQ(rig.manager->WindowOpened.Get(), rig.map);
    // The recorded screen is closed once more by the map's opening.
    EXPECT_EQ(rig.Closes("Dilemma"), c.mainScreenOpen ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenMapAfterMiniTest,
                         ::testing::Values(AfterMiniCase{"WhileAMinigameRuns", true, 90},
                                           AfterMiniCase{"NoMinigameRunning", true, 0},
                                           AfterMiniCase{"NoMainScreenRecorded", false, 3}),
                         [](const ::testing::TestParamInfo<AfterMiniCase>& info) { return std::string(info.param.name); });

TEST(CanvasControllerTest, TheMapAfterAMinigameStopsWithTheScreenManager) {
    ScreenRig rig;
    rig.Begin();
    Crossway::GameManager::MiniGameRunning = true;
    CanvasController::OpenMapAfterMini();
    rig.runner.Step();
    // The canvas goes while the routine is still waiting. If the routine outlived it, dropping the
    // flag below would let it try to open the map through a manager that is gone, and that would
    // show as a logged error.
    engine::Destroy(*rig.canvas);
    rig.runner.Step();
    Crossway::GameManager::MiniGameRunning = false;
    rig.runner.Step(3);
    EXPECT_EQ(rig.runner.Log().Count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(CanvasController::Instance);
}

TEST(CanvasControllerTest, EntryPointsNameWhatIsMissing) {
    {
        // A bare runner has no screen manager, so the static calls have no Instance to work on.
        // The inner scope ends it before the rig creates its own runner.
        engine::HeadlessRunner runner;
        EXPECT_THROW(CanvasController::OpenMap(true), engine::MissingReferenceError) << "no screen manager";
        EXPECT_THROW(CanvasController::Back(), engine::MissingReferenceError);
    }
    ScreenRig rig;
    rig.manager->MapUI.Reset();
    rig.Begin();
    try {
        CanvasController::OpenLocations();
        FAIL() << "opened locations without a map";
    } catch (const engine::MissingReferenceError& error) {
        // The whole message is compared because it is meant to lead to the mistake: it gives the
        // component, the object it sits on and the field to set.
        EXPECT_STREQ(error.what(), "the CanvasController on 'Canvas' has no MapUI: set MapUI to the screen's object");
    }
}

}  // namespace
