// A new game leaves nothing of the old one: every object kept across scene loads goes, but the
// program's own services object and the application controller with its loading screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/SceneManager.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/anim/AnimationSystem.h"
#include "game/character/MainCharacterController.h"
#include "game/core/ApplicationController.h"
#include "game/core/CanvasController.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/EventSystemPersist.h"
#include "game/core/GameManager.h"
#include "game/core/MainCamera.h"
#include "game/speech/AudioController.h"
#include "tests/engine/data/scenes/SceneTestTypes.h"
#include "tests/game/core/WokenRoot.h"

namespace {

using Crossway::CanvasController;
using Crossway::GameManager;

// Sets up a headless world on a two-scene pack, with an application controller on an object that
// has a canvas, a loading screen and its bar. It loads Chapter, so a test that ends in Intro has
// seen a real change of scene.
class NewGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.WriteManifest(R"("Intro", "Chapter")", "Intro");
        folder.Write("scenes/Intro.json", R"({"objects": [{"name": "Title"}]})");
        folder.Write("scenes/Chapter.json", R"({"objects": [{"name": "Street"}]})");
        engine::ContentReport report;
        pack = folder.Load(report);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // loaded pack.
        ASSERT_TRUE(pack && report.Empty()) << report.Format();
        // The scene manager gets a plain pointer while the fixture keeps ownership, so pack must
        // live until TearDown takes the pointer back.
        engine::SceneManager::SetPack(pack.get());
        engine::SceneManager::Instance().LoadScene("Chapter");

        // As the intro scene has it: the controller on an object with a canvas, its loading screen a child.
        app = &runner.CreateObject("App");
        app->AddComponent<engine::Canvas>();
        controller = &app->AddComponent<ApplicationController>();
        loading = &runner.CreateObject("Loading", app);
        // The test reads an inactive loading screen as the end of a load, so it starts out
        // inactive here as well.
        loading->SetActive(false);
        controller->loadingScreen.Reset(loading);
        controller->LoadingSlider.Reset(&runner.CreateObject("Bar", loading).AddComponent<engine::Image>());
        // This database is made in code and not loaded from the pack, so its identity is set by
        // hand. No dilemma is added to it.
        database.SetIdentity("dilemmas/empty", "DilemmaDatabase");
        runner.Step();
        ASSERT_EQ(ApplicationController::instance.Get(), controller);
    }
    // TearDown runs before the members are destroyed, so the scene manager lets go of the pack
    // before it is freed.
    void TearDown() override { engine::SceneManager::SetPack(nullptr); }

    // A root object with one component, woken once its fields are set; it keeps itself across loads
    // or is kept by the caller.
    template <class T>
    T& Root(const std::string& name, const std::function<void(T&)>& setUp = {}) {
        return gametest::WokenRoot<T>(runner, name, setUp);
    }

    engine::HeadlessRunner runner;
    engine::testsupport::PackFolder folder;
    std::unique_ptr<engine::ContentPack> pack;
    Crossway::DilemmaDatabase database;
    engine::SceneObject* app = nullptr;
    ApplicationController* controller = nullptr;
    engine::SceneObject* loading = nullptr;
};

// Each round makes one leftover of the old game, confirms it is kept across loads, starts a new
// game and checks what is gone and what stays. The rounds share one world and one controller, so
// each first clears what the last one left.
TEST_F(NewGameTest, NoObjectKeptAcrossLoadsByTheOldGameIsLeft) {
    struct Kept {
        const char* what;
        // Called inside the loop and not while the table is built, so a leftover exists only from
        // its own round on. It returns the component whose fate is checked.
        std::function<engine::Component&()> make;
    };
    const Kept oldGame[] = {
        {"the game manager", [&]() -> engine::Component& {
             return Root<GameManager>("GameManager", [&](GameManager& m) { m.Database = &database; });
         }},
        {"the event system", [&]() -> engine::Component& { return Root<EventSystemPersist>("EventSystem"); }},
        {"the main camera",
         [&]() -> engine::Component& {
             // The camera is added in the set-up callback, so it is already there when MainCamera
             // wakes.
             return Root<MainCamera>("MainCamera", [](MainCamera& c) { c.Owner().AddComponent<engine::Camera>(); });
         }},
        {"the screen manager", [&]() -> engine::Component& { return Root<CanvasController>("Canvas"); }},
        {"the player's character", [&]() -> engine::Component& { return Root<MainCharacterController>("Character"); }},
        {"the sound service", [&]() -> engine::Component& { return Root<AudioController>("Audio"); }},
        {"the animation system", [&]() -> engine::Component& { return Root<AnimationSystem>("Animation"); }},
        {"any other object content keeps",
         [&]() -> engine::Component& {
             engine::Image& image = Root<engine::Image>("Banner");
             // Here the caller does the keeping, so the case covers an object that no game class
             // looks after.
             runner.GetWorld().KeepAcrossSceneLoads(image.Owner());
             return image;
         }},
        {"a single instance beside the application controller",
         [&]() -> engine::Component& { return app->AddComponent<AnimationSystem>(); }},
        {"another child of the application controller's object",
         [&]() -> engine::Component& { return runner.CreateObject("Overlay", app).AddComponent<engine::Image>(); }},
    };
    for (const Kept& kept : oldGame) {
        SCOPED_TRACE(kept.what);
        // Static pointers outlive the round that set them. With both cleared, a round starts
        // without an instance, whichever case ran before it.
        GameManager::Instance = nullptr;
        AnimationSystem::Instance = nullptr;
        // The round before ended in Intro. Going back to Chapter makes the later check for Intro
        // tell of this round's new game.
        engine::SceneManager::Instance().LoadScene("Chapter");
        runner.Step();
        engine::SceneObject& services = runner.CreateObject("Engine");
        services.AddComponent<engine::EventSystem>();
        runner.GetWorld().KeepAcrossSceneLoads(services);
        // These refs turn false once their target is destroyed, so the checks can ask what is gone
        // without touching a dead object.
        const engine::Ref<engine::SceneObject> servicesRef(&services);
        const engine::Ref<engine::Component> single(&kept.make());
        const engine::Ref<engine::SceneObject> object(&single->Owner());
        // This compares the component's own object and not its root. The AnimationSystem added to
        // app gives true, so its object must stay; the image on Overlay gives false although its
        // root is app, so Overlay must go.
        const bool besideController = &single->Owner() == app;
        runner.Step();
        ASSERT_TRUE(single);
        // Without this check a case could pass merely because an ordinary scene load removes the
        // object. The root is asked because a child such as Overlay is kept through its parent.
        ASSERT_EQ(&single->Owner().Root().GetScene(), &runner.GetWorld().PersistentScene()) << "kept across loads";

        ApplicationController::StartNewGame();
        ASSERT_TRUE(runner.RunUntil([&] { return !loading->ActiveSelf(); }, 5));
        EXPECT_EQ(engine::SceneManager::Instance().ActiveSceneName(), "Intro");
        EXPECT_FALSE(single) << "left over from the old game";
        EXPECT_EQ(static_cast<bool>(object), besideController) << "its object goes unless it is the controller's";
        EXPECT_FALSE(AnimationSystem::Instance) << "no wiggle of the old game can start";

        // Asserted before services is used again, since that plain reference would dangle had the
        // object been destroyed.
        ASSERT_TRUE(servicesRef) << "the program's services object stays";
        EXPECT_TRUE(services.GetComponent<engine::EventSystem>());
        EXPECT_EQ(ApplicationController::instance.Get(), controller) << "the controller carries the load";
        EXPECT_TRUE(app->GetComponent<engine::Canvas>()) << "and keeps what shows its loading screen";
        EXPECT_EQ(&loading->Root(), app);
        EXPECT_TRUE(controller->LoadingSlider);
        // The services object has just outlived a load and would outlive the next one too, so it
        // is removed by hand before the next round makes its own.
        runner.GetWorld().DestroyImmediate(services);
    }
}

}  // namespace
