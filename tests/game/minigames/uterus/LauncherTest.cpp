// The community centre's launcher on the bundled screen and the bundled minigame scene: its "The
// egg's journey" button loads UterusGame behind the loading screen with the minigame marked as
// running, and the end of the story leads back to the main scene with the map open.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/data/ContentPack.h"
#include "engine/data/ContentReport.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Image.h"
#include "engine/widgets/Button.h"
#include "game/core/ApplicationController.h"
#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/minigames/uterus/EventPopupManager.h"
#include "game/screens/CommunityCenterScreen.h"
#include "game/screens/MapUI.h"
#include "tests/game/GameRig.h"

namespace {

using Crossway::CanvasController;
using Crossway::GameManager;
using Crossway::UterusMinigame::EventPopupManager;

// Plays the whole trip between the two scenes on a pack put together for the test: a small
// hand-written Main scene and the bundled UterusGame scene copied as it is. The button press leads
// through the loading screen into the minigame, its last event is started directly, and the way
// back is followed until Main is active again. The pack and the main scene's name are static state
// that outlasts a test, so both are set before the first load and reset at the end.
std::string BundledFile(const std::string& file) {
    // A file that cannot be opened gives an empty string here, with no error of its own.
    std::ifstream in(gametest::ContentSubset::BundledContent() / file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(UterusLauncherTest, TheEggsJourneyButtonLoadsUterusGameAndTheStorysEndReturnsToTheMap) {
    gametest::GameRig rig;
    engine::PhysicsSystem physics(rig.runner.GetWorld());
    gametest::ContentSubset pack = rig.Pack("launcher", "Launcher", {"Main", "UterusGame"});
    pack.Template("screens/community").Templates("ui").Media("art/locations").Media("art/uterus");
    pack.Assets("texts/uterus").Assets("anim/uterus").Assets("texts/community");
    pack.Template("screens/pause_menu").Assets("texts/settings").Media("art/settings").Media("art/endscreens");
    pack.Write("scenes/UterusGame.json", BundledFile("scenes/UterusGame.json"));
    // The screen manager with a map and the community centre screen as the bundled content has it.
    pack.Write("scenes/Main.json", R"({"objects": [{"name": "Canvas",
        "components": [{"type": "CanvasController", "MapUI": "Canvas/Map", "CommunityCenterUI": "Canvas/Community"}],
        "children": [
          {"name": "Map", "components": [{"type": "MapUI", "Holder": "Canvas/Map/Holder"}], "children": [{"name": "Holder"}]},
          {"template": "screens/community", "name": "Community"}]}]})");
    engine::ContentReport report;
    std::unique_ptr<engine::ContentPack> content = pack.Load(report);
    // Stops before the pack is handed to the scene manager, since the steps below use its scenes
    // and templates.
    ASSERT_TRUE(content && report.Empty()) << report.Format();
    engine::SceneManager::SetPack(content.get());
    engine::SceneManager& scenes = engine::SceneManager::Instance();

    engine::SceneObject& app = rig.runner.CreateObject("App");
    auto& controller = app.AddComponent<ApplicationController>();
    engine::SceneObject& loading = rig.runner.CreateObject("Loading", &app);
    // Hidden from the start, because the waits below take a hidden loading object as the sign that
    // a load has finished.
    loading.SetActive(false);
    controller.loadingScreen.Reset(&loading);
    controller.LoadingSlider.Reset(&rig.runner.CreateObject("Bar", &loading).AddComponent<engine::Image>());
    // The end of the minigame loads the scene named here; with no name it would only log the error
    // checked for at the end.
    ApplicationController::mainSceneName = "Main";
    rig.AddGameManager(rig.database);
    scenes.LoadScene("Main");
    rig.runner.Step(2);
    ASSERT_TRUE(CanvasController::Instance);
    engine::SceneObject& canvas = CanvasController::Instance->Owner();
    auto* community = canvas.Find("Community")->GetComponent<CommunityCenterScreen>();
    auto* map = canvas.Find("Map")->GetComponent<Crossway::UI::MapUI>();
    community->OpenCommunity();
    rig.runner.Step();
    ASSERT_TRUE(community->IsOpen());

    engine::SceneObject* button = canvas.Find("Community/Holder/EggJourney");
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(GameManager::MiniGameRunning) << "set before the minigame scene loads";
    EXPECT_FALSE(community->IsOpen()) << "the launcher closes its own screen";
    // This wait would also end at once if the loading object had never been shown, so the active
    // scene's name is asserted next.
    ASSERT_TRUE(rig.runner.RunUntil([&] { return !loading.ActiveSelf(); }, 5));
    ASSERT_EQ(scenes.ActiveSceneName(), "UterusGame");
    rig.runner.Step();
    EventPopupManager* events = EventPopupManager::Instance.Get();
    ASSERT_NE(events, nullptr);
    // Must hold before the list is cut down: end() - 1 and back() below need at least one event.
    ASSERT_FALSE(events->UterusEvents.empty());
    EXPECT_TRUE(GameManager::MiniGameRunning);
    EXPECT_FALSE(map->IsOpen());

    // The story's last event, started with no other one left, ends the minigame.
    events->UterusEvents.erase(events->UterusEvents.begin(), events->UterusEvents.end() - 1);
    // Taken as a copy, because starting the event removes its record from UterusEvents and a
    // reference into the list would be left dangling.
    const auto last = events->UterusEvents.back();
    // A chaining event would ask for a follow-up that has just been erased from the list.
    EXPECT_FALSE(last.TriggersEventAfterAutomatically) << "the bundled story ends on an event that chains to nothing";
    EventPopupManager::StartUterusEvent(last.Type);
    // Both conditions are needed: the scene's name alone could match while the loading screen is
    // still up. The limit of 60 s leaves room for the last event to play out as well as for the
    // load.
    ASSERT_TRUE(rig.runner.RunUntil([&] { return scenes.ActiveSceneName() == "Main" && !loading.ActiveSelf(); }, 60));
    EXPECT_FALSE(GameManager::MiniGameRunning);
    EXPECT_TRUE(map->IsOpen());
    EXPECT_EQ(EventPopupManager::Instance.Get(), nullptr) << "the minigame's scene is gone";
    EXPECT_FALSE(rig.runner.Log().Contains(engine::LogLevel::Error, "Main Scene String not set!"));

    // The scene manager was given a plain pointer to a pack that this test owns, so it is cleared
    // before the pack is destroyed on return.
    engine::SceneManager::SetPack(nullptr);
    ApplicationController::mainSceneName.clear();
}

}  // namespace
