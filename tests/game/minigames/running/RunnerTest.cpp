/*
 * Puts a runner with real physics on a floor and checks its jumps, what it does on contact with
 * obstacles and flying chickens, and which of two puppets it keeps. LoadRunner builds the scene
 * and lets the runner settle; the tests then inject input or wait for an object to scroll in, and
 * read the results frame by frame. State that the runner takes up while loading, such as the
 * player's gender, has to be set before LoadRunner.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/MainCharacterController.h"
#include "game/minigames/running/MinigamePlayer.h"
#include "tests/game/minigames/running/RunnerRig.h"

namespace runningtest {
namespace {

using Crossway::Minigame::MinigamePlayer;

// A floor whose top is at y 0 and a runner standing on it at x 0, with both puppets.
const char* const RUNNER = R"(
    {"name": "Floor", "tag": "Ground", "transform": {"position": [0, -1]}, "components": [
        {"type": "BoxCollider2D", "_size": [60, 2]}]},
    {"name": "Runner", "transform": {"position": [0, 1]}, "components": [
        {"type": "Rigidbody2D", "_fixedRotation": true, "_gravityScale": 3},
        {"type": "BoxCollider2D", "_size": [1, 2]},
        {"type": "MinigamePlayer", "JumpForce": 12, "PhysicsBody": "Runner", "GirlCharacter": "Girl", "BoyCharacter": "Boy"}]},
    {"name": "Girl", "components": [{"type": "CharacterAnimation", "Gender": "Female"}]},
    {"name": "Boy", "components": [{"type": "CharacterAnimation", "Gender": "Male"}]})";

class RunnerTest : public RunnerRig {
protected:
    // The extra objects are appended straight after RUNNER's last item, so the text must begin
    // with a comma. Both object types used here get a speed of -6, and anything that scrolls has
    // already moved for half a second when this returns.
    void LoadRunner(const std::string& more = "") {
        Load(GameObject(R"("TypeSpeeds": [{"type": "ground", "speed": -6}, {"type": "flying", "speed": -6}])") + "," +
             RUNNER + more);
        rig.runner.RunFor(0.5);  // settles on the floor
    }
    MinigamePlayer& Player() { return Get<MinigamePlayer>("Runner"); }
};

// One thing that meets the runner, with the effects expected from it. The object is JSON without a
// leading comma, which the test adds.
struct Contact {
    const char* label;
    const char* object;  // what comes at the runner, as a scene object
    bool endsTheRun;
    bool bock;
    bool feathers;
};

// GoogleTest finds this by the argument's type and prints the label in place of the raw bytes, so
// it must stay in the same namespace as the struct.
void PrintTo(const Contact& row, std::ostream* out) { *out << row.label; }

class ContactTest : public RunnerTest, public ::testing::WithParamInterface<Contact> {};

TEST_P(ContactTest, ObstaclesEndTheRunAndAFlyingChickenOnlyScattersFeathers) {
    const Contact& row = GetParam();
    LoadRunner(std::string(",") + row.object);
    const int vibrationsBefore = Platform().Vibrations();
    // The boxes are 4 - 0.5 - 0.5 = 3 units apart at the start, which takes 0.5 s at this speed,
    // as long as LoadRunner runs. The check makes sure the contact is still to come, so that the
    // loop below sees its effects.
    ASSERT_EQ(vibrationsBefore, 0);

    // It starts 4 units away at 6 units a second.
    bool bockHeard = false, feathersHeard = false;
    // The peak is kept because the feathers live for one second and may be gone when the loop
    // ends.
    int mostFeathers = 0;
    // 60 frames of 0.02 s are 1.2 s, enough for the object to arrive. A run that ends leaves the
    // loop early, while the flying chicken's case goes through all the frames.
    for (int frame = 0; frame < 60 && !Game().GameOver; ++frame) {
        rig.runner.Step();
        // The tones last 0.3 s, about 15 frames, so a sound has to be noted while it plays; a
        // check after the loop could miss it.
        bockHeard = bockHeard || Sounding(bock);
        feathersHeard = feathersHeard || Sounding(feathers);
        // Only the flying chicken's scene has this object, and Get throws when the path is
        // missing, so the other cases must not ask for it.
        if (row.feathers) mostFeathers = std::max(mostFeathers, Get<engine::ParticleSystem>("Flying/Feathers").ParticleCount());
    }

    EXPECT_EQ(Game().GameOver, row.endsTheRun);
    // Every case vibrates exactly once, the harmless flying chicken included.
    EXPECT_EQ(Platform().Vibrations(), 1);
    EXPECT_EQ(bockHeard, row.bock);
    EXPECT_EQ(feathersHeard, row.feathers);
    EXPECT_EQ(mostFeathers, row.feathers ? 12 : 0);
    EXPECT_EQ(engine::Time::TimeScale(), row.endsTheRun ? 0.0f : 1.0f);
}

// Chicken and Rock differ only in their names, yet only the first is expected to bock. The flying
// chicken has a trigger and no Obstacle tag, so it neither blocks the runner nor ends the run.
INSTANTIATE_TEST_SUITE_P(
    Contacts, ContactTest,
    ::testing::Values(
        Contact{"AChickenObstacle", R"({"name": "Chicken", "tag": "Obstacle", "transform": {"position": [4, 0.5]},
                 "components": [{"type": "BoxCollider2D", "_size": [1, 1]},
                                {"type": "SidescrollingObject", "ObjectType": "ground"}]})",
                true, true, false},
        Contact{"AnyOtherObstacle", R"({"name": "Rock", "tag": "Obstacle", "transform": {"position": [4, 0.5]},
                 "components": [{"type": "BoxCollider2D", "_size": [1, 1]},
                                {"type": "SidescrollingObject", "ObjectType": "ground"}]})",
                true, false, false},
        Contact{"AFlyingChickensTrigger", R"({"name": "Flying", "transform": {"position": [4, 1]}, "components": [
                 {"type": "BoxCollider2D", "_size": [1, 1], "_isTrigger": true},
                 {"type": "SidescrollingObject", "ObjectType": "flying"},
                 {"type": "Chicken", "FeatherParticles": "Flying/Feathers"}],
                 "children": [{"name": "Feathers", "components": [
                   {"type": "ParticleSystem", "_playOnAwake": false, "_looping": false, "_duration": 1, "_rateOverTime": 0,
                    "_bursts": [{"time": 0, "count": 12}], "_startLifetime": 1}]}]})",
                false, false, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RunnerTest, AHeldTouchJumpsAgainAtEveryLanding) {
    LoadRunner();
    ASSERT_FALSE(Player().InTheAir);
    rig.input.InjectPointer({640, 360}, true);

    // A landing and the next jump fall in one frame (the landing in its physics step, the jump in its
    // Update), so a jump shows as the upward speed coming back, each time with the runner on the floor.
    int jumps = 0;
    // The runner is at rest on the floor, so the first jump already shows as a rise from 0 to 12.
    float lastSpeed = 0;
    for (int frame = 0; frame < 200; ++frame) {
        rig.runner.Step();
        const float speed = Get<engine::Rigidbody2D>("Runner").Velocity().y;
        // In flight gravity only lowers the speed, so a rise of more than 1 within a frame can
        // only be a new jump, for example from about -12 at landing to 12.
        if (speed > lastSpeed + 1) {
            ++jumps;
            EXPECT_NEAR(speed, 12, 1e-3f);
            EXPECT_LT(Find("Runner").GetTransform().Position().y, 1.1f) << "a jump starts from the floor, frame " << frame;
        }
        EXPECT_TRUE(Player().InTheAir) << "no frame passes on the floor while the finger is down, frame " << frame;
        lastSpeed = speed;
    }
    EXPECT_GE(jumps, 4) << "200 frames hold four jumps of 0.8 s";

    rig.input.InjectPointer({640, 360}, false);
    // Longer than two jumps of 0.8 s, so the jump under way when the finger lifts is surely over.
    rig.runner.RunFor(2.0);
    EXPECT_FALSE(Player().InTheAir) << "without the finger it stays down once it lands";
}

TEST_F(RunnerTest, TheSpaceKeyJumpsOnceFromTheGroundAndNotAfterTheRunEnded) {
    LoadRunner();
    rig.input.InjectKey(engine::Key::Space, true);
    rig.runner.Step();
    EXPECT_TRUE(Player().InTheAir);
    EXPECT_TRUE(Sounding(jump));
    // The key goes up before the run ends, so that the later press is a new one.
    rig.input.InjectKey(engine::Key::Space, false);
    rig.runner.RunFor(2.0);
    EXPECT_FALSE(Player().InTheAir);

    Crossway::Minigame::Minigame::EndGame();
    rig.input.InjectKey(engine::Key::Space, true);
    rig.runner.Step();
    EXPECT_FALSE(Player().InTheAir);
}

TEST_F(RunnerTest, AfterGoingBackAnObstacleNoLongerStopsTheGame) {
    // A screen manager for the map-after-the-minigame; without a main scene the player stays here.
    LoadRunner(R"(, {"name": "Screens", "components": [{"type": "CanvasController"}]},
                  {"name": "Chicken", "tag": "Obstacle", "transform": {"position": [8, 0.5]},
                   "components": [{"type": "BoxCollider2D", "_size": [1, 1]},
                                  {"type": "SidescrollingObject", "ObjectType": "ground"}]})");
    ASSERT_FALSE(Game().GameOver);
    // Moved off the normal 1 so that the check after GoBack can tell a reset from a scale that
    // never changed.
    engine::Time::SetTimeScale(1.5f);
    Game().GoBack();
    EXPECT_FALSE(Crossway::GameManager::MiniGameRunning);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(rig.runner.Log().Contains(engine::LogLevel::Error, "Main Scene String not set!"));
    // The chicken stands still now, so the runner is carried to it.
    Get<engine::Rigidbody2D>("Runner").SetVelocity({12, 0});
    rig.runner.RunFor(1.5);
    // The chicken scrolled from 8 to about 5 while the runner settled. Half a unit of each box
    // lies between the centres, so the runner stops near 5 - 1 = 4.
    EXPECT_NEAR(Find("Runner").GetTransform().Position().x, 3.9f, 0.1f) << "it ran into the chicken, 5 units on";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Platform().Vibrations(), 0);
    EXPECT_EQ(rig.runner.GetWorld().ActiveScene().Find("Game"), nullptr) << "the game's object is gone";
}

// One player setup, with the puppet that stays and the one that has to go.
struct PuppetCase {
    const char* label;
    bool controller;
    Sex sex;
    const char* used;
    const char* destroyed;
};

void PrintTo(const PuppetCase& row, std::ostream* out) { *out << row.label; }

class PuppetTest : public RunnerTest, public ::testing::WithParamInterface<PuppetCase> {};

TEST_P(PuppetTest, AMalePlayerRunsAsTheBoyAndEveryoneElseAsTheGirl) {
    const PuppetCase& row = GetParam();
    // The gender is a static value that can be set with no controller present, which is what the
    // last case of the table relies on. It is assigned after the controller is created and before
    // the runner loads, so the choice sees it.
    if (row.controller) rig.runner.CreateWith<MainCharacterController>("MainCharacter");
    MainCharacterController::Gender = row.sex;
    LoadRunner();
    EXPECT_EQ(Player().CharacterAnimation.Get(), &Get<CharacterAnimation>(row.used));
    // The scene's Find also returns inactive objects, so null means that the spare puppet is gone
    // and not merely hidden.
    EXPECT_EQ(rig.runner.GetWorld().ActiveScene().Find(row.destroyed), nullptr);
}

// Without a controller even a stored Male gives the girl, so the gender counts only while a
// controller exists.
INSTANTIATE_TEST_SUITE_P(Puppets, PuppetTest,
                         ::testing::Values(PuppetCase{"Male", true, Sex::Male, "Boy", "Girl"},
                                           PuppetCase{"Female", true, Sex::Female, "Girl", "Boy"},
                                           PuppetCase{"Other", true, Sex::Other, "Girl", "Boy"},
                                           PuppetCase{"MaleWithoutAController", false, Sex::Male, "Girl", "Boy"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace runningtest
