/*
 * Runs the game's scene changes without a window: choosing a chapter, the intro, a new game, and
 * entering and leaving minigames. FlowTest writes a small content pack, loads it and sets up an
 * application controller with a loading screen; the fixtures built on it add a game manager or the
 * objects of a running game. The tests call the entry points directly, step frames by hand and
 * watch the loading screen to learn when a load has ended. Much of the state is static and
 * outlives a test, so TearDown puts it back. The last two tests do without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/character/MainCharacterController.h"
#include "game/core/ApplicationController.h"
#include "game/core/CanvasController.h"
#include "game/core/ChapterSelector.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/EventSystemPersist.h"
#include "game/core/GameManager.h"
#include "game/core/Intro.h"
#include "game/core/LiteLauncher.h"
#include "game/core/MainCamera.h"
#include "game/core/MinigameController.h"
#include "game/core/QuestionnaireRequirement.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MapUI.h"
#include "game/screens/ValuesLabel.h"
#include "game/speech/AudioController.h"
#include "tests/engine/data/scenes/SceneTestTypes.h"
#include "tests/game/core/WokenRoot.h"

namespace {

using Crossway::CanvasController;
using Crossway::GameManager;
using Crossway::UI::GameScreen;

// With 19 objects the load's share reaches 18/20 = 0.9 while it builds.
constexpr int CHAPTER_OBJECTS = 19;

// A content pack of small scenes, an application controller with its loading screen and bar, and
// helpers that run frames until a load has finished.
class FlowTest : public ::testing::Test {
protected:
    // The order matters. Types are registered first because the scene files name components by
    // type, and the pack is handed to the scene manager before the first scene is asked for. The
    // controller gets its screen and bar before the first frame runs.
    void SetUp() override {
        RegisterGameTypes();
        engine::RegisterRenderTypes();
        std::string chapter;
        for (int i = 0; i < CHAPTER_OBJECTS; ++i) {
            // A comma goes before every object but the first, giving Street0 to Street18.
            chapter += std::string(i ? ", " : "") + R"({"name": "Street)" + std::to_string(i) + R"("})";
        }
        // Lists the scenes of the pack and names the one to start with. A scene missing from this
        // list is unknown to the scene manager, which the test with the misspelt name relies on.
        folder.WriteManifest(R"("Intro", "Chapter", "Main", "Minigame")", "Intro");
        folder.Write("scenes/Intro.json", R"({"objects": [{"name": "Title"}]})");
        folder.Write("scenes/Chapter.json", R"({"objects": [)" + chapter + "]}");
        // A main scene with the screen manager, a map and an open launcher screen.
        folder.Write("scenes/Main.json", R"({"objects": [{"name": "Canvas",
            "components": [{"type": "CanvasController", "MapUI": "Canvas/Map", "WindowOpened": "Canvas/Launcher"}],
            "children": [
              {"name": "Map", "components": [{"type": "MapUI", "Holder": "Canvas/Map/Holder"}], "children": [{"name": "Holder"}]},
              {"name": "Launcher", "children": [{"name": "Holder"}], "components": [
                {"type": "GameScreen", "Holder": "Canvas/Launcher/Holder"},
                {"type": "LiteLauncher", "_gameScreen": "Canvas/Launcher", "_runningMinigame": "Minigame",
                 "_STIStoriesMinigame": "Intro", "_uterusMinigame": "Chapter"}]}]}]})");
        folder.Write("scenes/Minigame.json",
                     R"({"objects": [{"name": "Game", "components": [{"type": "MinigameController"}]}]})");
        engine::ContentReport report;
        pack = folder.Load(report);
        // A fatal failure in SetUp keeps the test body from running, so a mistake in the scenes
        // above shows up as the report's text and not as a puzzling failure later.
        ASSERT_TRUE(pack && report.Empty()) << report.Format();
        engine::SceneManager::SetPack(pack.get());
        Scenes().LoadScene("Intro");

        engine::SceneObject& app = runner.CreateObject("App");
        controller = &app.AddComponent<ApplicationController>();
        loading = &runner.CreateObject("Loading", &app);
        // Hidden from the start, since the tests take a visible loading screen as the sign of a
        // load in progress.
        loading->SetActive(false);
        bar = &runner.CreateObject("Bar", loading).AddComponent<engine::Image>();
        // The fill amount is what the tests read as progress, and it belongs to the Filled type of
        // image.
        bar->SetType(engine::Image::Type::Filled);
        bar->SetFillAmount(0);
        controller->loadingScreen.Reset(loading);
        controller->LoadingSlider.Reset(bar);
        runner.Step();
        ASSERT_EQ(Scenes().ActiveSceneName(), "Intro");
        ASSERT_EQ(ApplicationController::instance.Get(), controller);
    }
    void TearDown() override {
        // The scene manager holds a plain pointer to the pack. TearDown runs before the fixture's
        // members are destroyed, so the pointer is taken back while the pack still exists.
        engine::SceneManager::SetPack(nullptr);
        Scenes().SetObjectsPerFrame(engine::SceneManager::DEFAULT_OBJECTS_PER_FRAME);
        ApplicationController::mainSceneName.clear();
        // Process-wide flags some cases change, back to their start values.
        GameManager::MiniGameRunning = false;
        GameManager::GameStarted = false;
        CanvasController::firstTimeStart = true;
    }
    static engine::SceneManager& Scenes() { return engine::SceneManager::Instance(); }

    // Steps until the loading screen has been hidden again; false if it is still up after 5 s.
    bool RunUntilLoaded() {
        // A screen that was not shown at all counts as loaded too, so true alone does not prove
        // that the scene changed; compare the active scene's name for that.
        return runner.RunUntil([this] { return !loading->ActiveSelf(); }, 5);
    }

    // Declared first and therefore destroyed last: the pack and its folder go before the runner
    // and its world.
    engine::HeadlessRunner runner;
    engine::testsupport::PackFolder folder;
    std::unique_ptr<engine::ContentPack> pack;
    // This pointer and the two after it are borrowed from objects in the runner's world. They can
    // be used after scene loads because the controller's object stays alive through them, even
    // through a new game.
    ApplicationController* controller = nullptr;
    engine::SceneObject* loading = nullptr;
    engine::Image* bar = nullptr;
};

// --- Loading behind the loading screen ---

TEST_F(FlowTest, TheBarFollowsASlowLoadAndTheScreenHidesWhenItIsDone) {
    // One object a frame spreads the chapter over many frames; with a larger share the bar could
    // go from empty to full without steps to look at.
    Scenes().SetObjectsPerFrame(1);
    ApplicationController::StartGame("Chapter");
    EXPECT_TRUE(loading->ActiveSelf()) << "shown at once";
    EXPECT_EQ(bar->FillAmount(), 0);

    // The fill of each frame up to the one whose end swapped the scenes.
    std::vector<float> fills;
    int frame = 0;
    int swapFrame = -1;
    // The limit of 200 frames ends the loop if the screen stays up, so a load that hangs becomes a
    // failed check instead of a test that does not return.
    while (loading->ActiveSelf() && frame < 200) {
        runner.Step();
        ++frame;
        // Fills are recorded up to and including the frame that swaps the scenes. What the bar
        // shows after that, while the screen is being hidden, is left out of the count of steps.
        if (swapFrame < 0) {
            EXPECT_TRUE(loading->ActiveSelf()) << "the screen covers the load until it is done";
            fills.push_back(bar->FillAmount());
            if (Scenes().ActiveSceneName() == "Chapter") swapFrame = frame;
        }
    }
    ASSERT_GT(swapFrame, 0) << "the chapter never became active";
    EXPECT_LE(frame - swapFrame, 1) << "hidden once the load is done";
    EXPECT_FALSE(loading->ActiveSelf());
    EXPECT_EQ(bar->FillAmount(), 1);

    // One object a frame: the bar grows over many frames, each step the load's share / 0.99.
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    // About 0.909. Dividing by 0.99 makes the bar full at a share of 0.99 already, slightly before
    // the load reports 1.
    const float ninetyPercent = 0.9f / 0.99f;
    EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [&](float fill) { return std::abs(fill - ninetyPercent) < 1e-4f; }))
        << "a progress of 0.9 fills the bar to about 0.91";
    // Counts frames, not distinct fills. Shares from 1/20 to 18/20 give 18 frames with fills from
    // about 0.05 to 0.91, so a frame in which the bar stood still part way would break the count
    // as well.
    EXPECT_EQ(std::count_if(fills.begin(), fills.end(), [](float fill) { return fill > 0 && fill < 1; }),
              static_cast<long>(CHAPTER_OBJECTS - 1))
        << "a step per object built, none of them full";
}

TEST_F(FlowTest, AnUnknownSceneIsRefusedBeforeTheLoadingScreenShows) {
    // The name is misspelt on purpose. The error has to reach the caller before the screen goes
    // up, because with no load running nothing would take the screen down again.
    EXPECT_THROW(ApplicationController::StartGame("Chaptre"), engine::ArgumentError);
    EXPECT_FALSE(loading->ActiveSelf());
    // Some frames pass before the scene is checked, so a load that had been queued in spite of the
    // error would show.
    runner.Step(3);
    EXPECT_EQ(Scenes().ActiveSceneName(), "Intro");
}

TEST_F(FlowTest, TheMainSceneLoadsOnlyOnceAChapterIsChosen) {
    try {
        // No chapter has been chosen, so mainSceneName is still empty. The call has to throw and
        // leave both the loading screen and the scene as they were.
        ApplicationController::LoadMainScene();
        FAIL() << "loaded a main scene that was never chosen";
    } catch (const engine::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Main Scene String not set!");
    }
    EXPECT_FALSE(loading->ActiveSelf());
    runner.Step(3);
    EXPECT_EQ(Scenes().ActiveSceneName(), "Intro");

    // StartChapter does two things: it stores the name that LoadMainScene uses later on, and it
    // starts the load.
    runner.CreateObject("Chooser").AddComponent<ChapterSelector>().StartChapter("Chapter");
    EXPECT_EQ(ApplicationController::mainSceneName, "Chapter");
    EXPECT_TRUE(loading->ActiveSelf()) << "a chapter loads behind the loading screen";
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(Scenes().ActiveSceneName(), "Chapter");
}

TEST_F(FlowTest, TheIntroLoadsANamedSceneAtOnceWithoutTheLoadingScreen) {
    runner.CreateObject("Buttons").AddComponent<Intro>().LoadScene("Chapter");
    // One frame has to be enough on this path, which goes to the new scene without passing through
    // the controller's loading screen.
    runner.Step();
    EXPECT_EQ(Scenes().ActiveSceneName(), "Chapter");
    EXPECT_FALSE(loading->ActiveSelf());
}

// --- New game ---

struct NewGameCase {
    // Becomes part of the test's name, so it may hold nothing but letters, digits and underscores,
    // and must differ between the cases.
    const char* name;
    bool withGameManager;
    bool eventSystemOnTheAppObject;  // content put the event system beside the application controller
};
// GoogleTest finds this through the type's namespace and prints the name; without it a failure
// would show the bytes of the struct.
void PrintTo(const NewGameCase& c, std::ostream* os) { *os << c.name; }

class NewGameTest : public FlowTest, public ::testing::WithParamInterface<NewGameCase> {
protected:
    template <class T>
    T& Persistent(const std::string& name, const std::function<void(T&)>& setUp = {}) {
        return gametest::WokenRoot<T>(runner, name, setUp);
    }

    Crossway::DilemmaDatabase database;
};

TEST_P(NewGameTest, DestroysTheOldGameLoadsTheIntroAndEndsTheLogin) {
    const NewGameCase& c = GetParam();
    // Starting from a loaded chapter gives mainSceneName a value, so the end of the test can show
    // that a new game keeps it.
    runner.CreateObject("Chooser").AddComponent<ChapterSelector>().StartChapter("Chapter");
    ASSERT_TRUE(RunUntilLoaded());

    database.SetIdentity("dilemmas/empty", "DilemmaDatabase");
    // References and not plain pointers, because they turn false once the component is destroyed.
    // That makes them usable after the new game, when a pointer would dangle.
    std::vector<engine::Ref<engine::Component>> oldGame;
    if (c.withGameManager) {
        oldGame.emplace_back(&Persistent<GameManager>("GameManager", [&](GameManager& m) { m.Database = &database; }));
    }
    if (c.eventSystemOnTheAppObject) {
        // Here the event system shares its object with the application controller. A new game has
        // to remove the component alone, since destroying the object would take the controller
        // with it.
        oldGame.emplace_back(&controller->Owner().AddComponent<EventSystemPersist>());
    } else {
        oldGame.emplace_back(&Persistent<EventSystemPersist>("EventSystem"));
    }
    engine::SceneObject& cameraObject = runner.CreateObject("MainCamera");
    cameraObject.AddComponent<engine::Camera>();
    oldGame.emplace_back(&cameraObject.AddComponent<MainCamera>());
    // The object is tracked apart from its component: for the camera the whole object has to go,
    // including the engine's Camera on it, and not just MainCamera.
    engine::Ref<engine::SceneObject> cameraObjectRef(cameraObject);
    oldGame.emplace_back(&Persistent<CanvasController>("Canvas"));
    oldGame.emplace_back(&Persistent<MainCharacterController>("MainCharacter"));
    oldGame.emplace_back(&Persistent<AudioController>("Audio"));
    runner.Step();
    for (const auto& single : oldGame) {
        ASSERT_TRUE(single) << "set up";
        // All of them must have moved to the persistent scene by now. An object still in the
        // chapter would vanish with the ordinary scene change, and the test would pass without
        // StartNewGame removing it.
        ASSERT_EQ(&single->Owner().GetScene(), &runner.GetWorld().PersistentScene()) << single->Path();
    }
    ASSERT_EQ(static_cast<bool>(GameManager::Instance), c.withGameManager);

    // On a file, as the desktop keeps it, so the saves can be counted and the file read back.
    engine::KeyValueStore& prefs = runner.Platform().Prefs();
    const std::filesystem::path prefsFile = runner.Platform().AppDataPath() / "prefs.json";
    prefs = engine::KeyValueStore(prefsFile);
    prefs.SetString("userId", "user-1");
    prefs.SetString("sessionId", "session-1");
    // A key that has nothing to do with the login, there to show that the new game does not empty
    // the whole store.
    prefs.SetInt("highscore", 12);
    // Both flags are set to the opposite of their start values, so the checks at the end can tell
    // a kept value from a reset one.
    GameManager::GameStarted = true;
    CanvasController::firstTimeStart = false;

    int saves = 0;
    engine::KeyValueStore::SetWriteHookForTesting([&](engine::KeyValueStore::WriteStep step) {
        // Counts one step of the writing, the finished temporary file, so a save adds one however
        // many steps it has.
        if (step == engine::KeyValueStore::WriteStep::TempWritten) ++saves;
    });
    ApplicationController::StartNewGame();
    // Removed right after the call, because the hook refers to the local counter and later saves
    // should not be counted.
    engine::KeyValueStore::SetWriteHookForTesting({});
    EXPECT_TRUE(loading->ActiveSelf());
    EXPECT_EQ(saves, 1) << "both login keys go in one write, so a kill cannot leave half a session";
    // Opens a second store on the same file, so the check reads what reached the disk and not what
    // the first store holds in memory.
    EXPECT_EQ(engine::KeyValueStore(prefsFile).Keys(), (std::vector<std::string>{"highscore"}))
        << "only the login keys go";
    ASSERT_TRUE(RunUntilLoaded());

    EXPECT_EQ(Scenes().ActiveSceneName(), "Intro");
    for (const auto& single : oldGame) EXPECT_FALSE(single) << "an instance of the old game is left";
    EXPECT_FALSE(cameraObjectRef) << "the camera goes with its object";
    // The same controller, compared by address: it is the one that runs the load, so it must
    // outlast the game it clears away.
    EXPECT_EQ(ApplicationController::instance.Get(), controller) << "the application controller survives new games";
    EXPECT_TRUE(controller->Owner().IsAlive());
    // Process-wide flags keep their values into the next game.
    EXPECT_TRUE(GameManager::GameStarted);
    EXPECT_FALSE(CanvasController::firstTimeStart);
    EXPECT_EQ(ApplicationController::mainSceneName, "Chapter");
}

INSTANTIATE_TEST_SUITE_P(Cases, NewGameTest,
                         ::testing::Values(NewGameCase{"WithAGameManager", true, false},
                                           NewGameCase{"WithoutAGameManager", false, false},
                                           NewGameCase{"EventSystemBesideTheApplicationController", true, true}),
                         [](const ::testing::TestParamInfo<NewGameCase>& info) { return std::string(info.param.name); });

// --- Minigames ---

class MinigameFlowTest : public FlowTest {
protected:
    // A game manager on an empty dilemma database, kept across scene loads: the map it opens after
    // a minigame asks it for dilemmas and finds none.
    void SetUp() override {
        // The base comes first: it registers the types and starts the world in which the manager
        // is created.
        FlowTest::SetUp();
        database.SetIdentity("dilemmas/empty", "DilemmaDatabase");
        engine::SceneObject& managerObject = runner.CreateObject("GameManager");
        // The object is switched off while the manager is added, so that Database is set before
        // the manager wakes. Switching the object on afterwards wakes it, and Instance is set from
        // then on.
        managerObject.SetActive(false);
        managerObject.AddComponent<GameManager>().Database = &database;
        managerObject.SetActive(true);
        ASSERT_TRUE(GameManager::Instance);
    }

    // Plays the main scene, whose screen manager then keeps its canvas across scene loads.
    void PlayMainScene() {
        // The scene arrives while frames run, so the canvas is looked up after the steps.
        // WindowOpened in the scene names the launcher, which is why its screen is open at the
        // start and the map is not.
        Scenes().LoadScene("Main");
        runner.Step(2);
        ASSERT_TRUE(CanvasController::Instance);
        engine::SceneObject& canvas = CanvasController::Instance->Owner();
        map = canvas.Find("Map")->GetComponent<Crossway::UI::MapUI>();
        launcherScreen = canvas.Find("Launcher")->GetComponent<GameScreen>();
        launcher = canvas.Find("Launcher")->GetComponent<LiteLauncher>();
        ASSERT_TRUE(launcherScreen->IsOpen());
        ASSERT_FALSE(map->IsOpen());
    }

    Crossway::DilemmaDatabase database;
    // Null until PlayMainScene has run, like the two pointers after it. They stay usable across
    // later loads because the canvas they belong to is kept.
    Crossway::UI::MapUI* map = nullptr;
    GameScreen* launcherScreen = nullptr;
    LiteLauncher* launcher = nullptr;
};

struct ExitCase {
    const char* name;
    bool withRequirement;
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class MinigameExitTest : public MinigameFlowTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(MinigameExitTest, TheLauncherStartsAMinigameAndLeavingItReturnsToTheMap) {
    // Set by hand because no chapter is chosen in this test; leaving the minigame loads the scene
    // of this name.
    ApplicationController::mainSceneName = "Main";
    PlayMainScene();
    launcher->LoadScene("Minigame");
    EXPECT_FALSE(launcherScreen->IsOpen());
    EXPECT_TRUE(GameManager::MiniGameRunning) << "set before the minigame scene loads";
    ASSERT_TRUE(RunUntilLoaded());
    ASSERT_EQ(Scenes().ActiveSceneName(), "Minigame");
    // The minigame's objects belong to the scene just loaded, so they can be found once the load
    // has ended and not before.
    auto* minigame = runner.GetWorld().ActiveScene().Find("Game")->GetComponent<MinigameController>();
    ASSERT_NE(minigame, nullptr);
    // Starts out not completed. Without a link to the minigame it has to stay so, which lets the
    // one comparison after the exit serve both cases.
    QuestionnaireRequirement requirement;
    if (GetParam().withRequirement) minigame->requirement = &requirement;
    runner.Step();
    EXPECT_TRUE(GameManager::MiniGameRunning);

    minigame->ExitMinigame();
    EXPECT_FALSE(GameManager::MiniGameRunning);
    EXPECT_EQ(requirement.hasBeenCompleted, GetParam().withRequirement);
    EXPECT_TRUE(loading->ActiveSelf()) << "the main scene loads behind the loading screen";
    // A single frame, with the load still to be waited for: the map has to open on the kept canvas
    // at once, so that the player does not see the launcher when the screen goes away.
    runner.Step();
    EXPECT_TRUE(map->IsOpen()) << "the map is ready behind the loading screen";
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(Scenes().ActiveSceneName(), "Main");
    EXPECT_TRUE(map->IsOpen());
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Info, "Destroying Canvas")) << "the reloaded scene's copy goes";
    // Main brings a second Canvas when it loads again, and the first must win. The map pointer was
    // taken from the first, so its parent tells which one is the instance now.
    EXPECT_EQ(CanvasController::Instance.Get(), map->Owner().Parent()->GetComponent<CanvasController>());
    EXPECT_EQ(runner.GetWorld().ActiveScene().Find("Canvas"), nullptr);
    // The only error: the empty database leaves the map nothing to offer.
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Error, "No openable dilemmas found"), 1);
    // The total count, so an error of another kind on the way out and back fails the test even
    // though the expected line is there.
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Error), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MinigameExitTest,
                         ::testing::Values(ExitCase{"WithARequirement", true}, ExitCase{"WithoutARequirement", false}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(MinigameFlowTest, LeavingWithoutAMainSceneStaysButStillOpensTheMap) {
    PlayMainScene();
    // Goes around the launcher, so MiniGameRunning can become true just through the minigame scene
    // itself. No main scene name is set either, which is the point of this test.
    Scenes().LoadScene("Minigame");
    runner.Step();
    auto* minigame = runner.GetWorld().ActiveScene().Find("Game")->GetComponent<MinigameController>();
    runner.Step();
    ASSERT_TRUE(GameManager::MiniGameRunning);

    // LoadMainScene refuses an empty name with an exception; here the same message has to end up
    // in the log, and the map must open all the same.
    minigame->ExitMinigame();
    runner.Step(3);
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Error, "Main Scene String not set!"));
    EXPECT_EQ(Scenes().ActiveSceneName(), "Minigame");
    EXPECT_FALSE(loading->ActiveSelf());
    EXPECT_TRUE(map->IsOpen());
}

TEST_F(MinigameFlowTest, TheLauncherButtonsLoadTheirAuthoredScenes) {
    PlayMainScene();
    // The expected names are those in the launcher's fields in Main.json. The three fields name
    // different scenes, so a button that read the wrong field would be noticed.
    const std::vector<std::pair<std::function<void()>, std::string>> buttons = {
        {[this] { launcher->LaunchRunningMinigame(); }, "Minigame"},
        {[this] { launcher->LaunchSTIStories(); }, "Intro"},
        {[this] { launcher->LaunchUterusMinigame(); }, "Chapter"},
    };
    for (const auto& [press, scene] : buttons) {
        // Cleared before every press, so the flag left by the button before cannot satisfy the
        // check.
        GameManager::MiniGameRunning = false;
        press();
        EXPECT_TRUE(GameManager::MiniGameRunning) << scene;
        ASSERT_TRUE(RunUntilLoaded()) << scene;
        EXPECT_EQ(Scenes().ActiveSceneName(), scene);
    }
}

// --- Single instances across scene loads ---

TEST(SingleInstanceTest, CopiesBroughtByALaterSceneGoAndTheSceneCameraPassesItsPosition) {
    RegisterGameTypes();
    engine::RegisterRenderTypes();
    engine::HeadlessRunner runner;
    engine::testsupport::PackFolder folder;
    // The two scenes differ in the camera's position alone, so a changed position after the second
    // load can have come from B's camera and from nowhere else.
    const auto scene = [](const std::string& cameraPosition) {
        return R"({"objects": [
            {"name": "App", "components": [{"type": "ApplicationController"}]},
            {"name": "EventSystem", "components": [{"type": "EventSystemPersist"}]},
            {"name": "Camera", "transform": {"position": )" +
               cameraPosition + R"(}, "components": [{"type": "Camera"}, {"type": "MainCamera"}]}]})";
    };
    folder.WriteManifest(R"("A", "B")", "A");
    folder.Write("scenes/A.json", scene("[1, 2, 0]"));
    folder.Write("scenes/B.json", scene("[7, -3, 0]"));
    engine::ContentReport report;
    std::unique_ptr<engine::ContentPack> pack = folder.Load(report);
    ASSERT_TRUE(pack && report.Empty()) << report.Format();
    engine::SceneManager::SetPack(pack.get());

    engine::SceneManager::Instance().LoadScene("A");
    runner.Step(2);
    // Plain pointers to A's instances, kept to compare addresses after B has loaded. Checking just
    // that some instance exists would not notice a copy taking over.
    ApplicationController* app = ApplicationController::instance.Get();
    EventSystemPersist* events = EventSystemPersist::Instance.Get();
    MainCamera* camera = MainCamera::Instance.Get();
    ASSERT_TRUE(app && events && camera);
    // Being in the persistent scene is what lets the three outlive A when B replaces it.
    for (engine::Component* single : std::vector<engine::Component*>{app, events, camera}) {
        EXPECT_EQ(&single->Owner().GetScene(), &runner.GetWorld().PersistentScene()) << single->Path();
    }

    engine::SceneManager::Instance().LoadScene("B");
    runner.Step(2);
    EXPECT_EQ(engine::SceneManager::Instance().ActiveSceneName(), "B");
    EXPECT_EQ(ApplicationController::instance.Get(), app);
    EXPECT_EQ(EventSystemPersist::Instance.Get(), events);
    EXPECT_EQ(MainCamera::Instance.Get(), camera);
    EXPECT_EQ(runner.GetWorld().ActiveScene().RootCount(), 0u) << "B's copies destroyed their objects";
    EXPECT_FALSE(runner.Log().Contains(engine::LogLevel::Warning, "a second EventSystem"))
        << "a copy does not compete with the event system it gives way to";
    // The camera from A stood at (1, 2). It stays the instance but takes over the place of the
    // copy from B, so it has to stand at (7, -3) now.
    const engine::Vector3 position = camera->GetTransform().Position();
    EXPECT_FLOAT_EQ(position.x, 7);
    EXPECT_FLOAT_EQ(position.y, -3);
    // The pack is a local here and there is no TearDown, so the static pointer to it is cleared
    // before the pack goes out of scope.
    engine::SceneManager::SetPack(nullptr);
}

// --- The values read-out ---

TEST(ValuesLabelTest, ShowsTheGameManagersValuesEveryFrame) {
    engine::HeadlessRunner runner;
    engine::SceneObject& label = runner.CreateObject("Label");
    engine::Text& text = label.AddComponent<engine::Text>();
    label.AddComponent<Crossway::UI::ValuesLabel>();
    // The label runs a frame with no manager in the world; it has to leave the text empty and not
    // fail.
    runner.Step();
    EXPECT_EQ(text.GetText(), "") << "no game manager yet";

    Crossway::DilemmaDatabase database;
    database.SetIdentity("dilemmas/empty", "DilemmaDatabase");
    engine::SceneObject& managerObject = runner.CreateObject("GameManager");
    // Off while the manager is added, so that it wakes with its database already set.
    managerObject.SetActive(false);
    managerObject.AddComponent<GameManager>().Database = &database;
    managerObject.SetActive(true);
    runner.Step();
    EXPECT_EQ(text.GetText(), "Friends 50 \u00B7 Family 50 \u00B7 Education 50");

    // Changes one value directly, without telling the label. The next frame must show 65 for
    // Family and leave the other two at 50, so the label reads the values anew and does not keep
    // the first text.
    GameManager::GetValue(Crossway::GameValueType::Family).SetCurrentValue(65);
    runner.Step();
    EXPECT_EQ(text.GetText(), "Friends 50 \u00B7 Family 65 \u00B7 Education 50");
}

}  // namespace
