/*
 * Checks how scrolling objects move left, come back on the right and, when they fly, cluck on the
 * way. LoadObject places one object at a chosen x with a speed of one unit a frame, so positions
 * can be counted in frames. The tests step the rig and compare x, or the moments a sound starts,
 * with the default limits of the game object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/minigames/running/SidescrollingObject.h"
#include "tests/game/minigames/running/RunnerRig.h"

namespace runningtest {
namespace {

using Crossway::Minigame::SidescrollingObject;

constexpr float SPEED = -50;  // one unit a frame

class ScrollingTest : public RunnerRig {
protected:
    // One scrolling object at x of the type, its adjustments given; a game with the default
    // EndXPos -30, StartXPos 90 and CluckPos 20.
    void LoadObject(float x, const std::string& type, const std::string& adjustments = "[]") {
        Load(GameObject(R"("TypeSpeeds": [{"type": ")" + type + R"(", "speed": )" + std::to_string(SPEED) + "}]") +
             R"(, {"name": "Thing", "transform": {"position": [)" + std::to_string(x) + R"(, 0]}, "components": [
                  {"type": "SidescrollingObject", "ObjectType": ")" + type + R"(", "RespawnPositionsAdjustments": )" +
             adjustments + "}]}");
    }
    float X() { return Find("Thing").GetTransform().Position().x; }
};

TEST_F(ScrollingTest, AnObjectComesBackThroughItsAdjustmentsInTurn) {
    LoadObject(-20, "ground", "[0, 10, -5]");
    std::vector<float> jumps;  // how far right it went at each respawn, beyond this frame's move
    float before = X();
    while (jumps.size() < 5) {
        rig.runner.Step();
        // Taking out the frame's own move of -1 leaves about 0 in a normal frame and the full
        // shift at a respawn: from -29 to -30 and on to 60 gives 60 + 29 + 1 = 90.
        const float moved = X() - before - SPEED * static_cast<float>(rig.runner.FrameDelta());
        if (moved > 1) {
            jumps.push_back(moved);
            EXPECT_LE(before + SPEED * static_cast<float>(rig.runner.FrameDelta()), -30.0f + 1e-3f)
                << "it respawns only at or left of EndXPos";
        }
        before = X();
        // Ends the loop if no respawn happens. Five respawns take about 10 + 90 + 100 + 85 + 90 =
        // 375 frames, or 7.5 s, far below the limit.
        ASSERT_LT(rig.runner.RealTime(), 60) << "the object never came back";
    }
    // StartXPos plus the adjustment: 90 + 0, 90 + 10, 90 - 5, and then the list starts over.
    const std::vector<float> expected{90, 100, 85, 90, 100};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(jumps[i], expected[i], 1e-3f) << "respawn " << i;
}

TEST_F(ScrollingTest, WithoutAdjustmentsItComesBackStartXPosFurther) {
    LoadObject(-29.5f, "clouds");
    rig.runner.Step();
    // The object passes -30 by half a unit and keeps that overshoot, landing on 59.5 and not on
    // 60.
    EXPECT_NEAR(X(), -29.5f - 1 + 90, 1e-3f);
    auto& thing = Get<SidescrollingObject>("Thing");
    EXPECT_EQ(thing.NextRespawnAdjustMent(), 0);
}

// Where the object is at each frame in which the effects channel starts a sound.
std::vector<float> CluckPositions(engine::AudioSource& effects, const std::function<float()>& x,
                                  engine::HeadlessRunner& runner, int frames) {
    std::vector<float> at;
    bool was = effects.IsPlaying();
    for (int frame = 0; frame < frames; ++frame) {
        runner.Step();
        const bool now = effects.IsPlaying();
        if (now && !was) at.push_back(x());
        was = now;
    }
    return at;
}

TEST_F(ScrollingTest, AFlyingChickenClucksOncePerPassWhenItCrossesCluckPos) {
    LoadObject(25, "flying");
    engine::AudioSource& effects = *AudioController::Instance->SfxAudio;
    // 25 -> 20 (cluck), on to -30, back at 60 -> 20 (cluck), ... : 255 frames hold three passes.
    const std::vector<float> at = CluckPositions(effects, [this] { return X(); }, rig.runner, 255);
    // The clucks fall at about frames 5, 95 and 185; a fourth would need frame 275.
    ASSERT_EQ(at.size(), 3u) << "one cluck a pass";
    for (float x : at) EXPECT_NEAR(x, 20, 1e-3f) << "each at the first frame at or left of CluckPos";
}

// Takes the same path over the same frames as the flying chicken, so only the type can explain the
// silence.
TEST_F(ScrollingTest, OnlyFlyingObjectsCluck) {
    LoadObject(25, "clouds");
    engine::AudioSource& effects = *AudioController::Instance->SfxAudio;
    EXPECT_TRUE(CluckPositions(effects, [this] { return X(); }, rig.runner, 255).empty());
}

TEST_F(ScrollingTest, ATypeWithoutASpeedIsAContentErrorAndTheObjectStandsStill) {
    Load(GameObject(R"("TypeSpeeds": [{"type": "clouds", "speed": -3}])") +
         R"(, {"name": "Thing", "transform": {"position": [5, 0]}, "components": [
              {"type": "SidescrollingObject", "ObjectType": "backgroundMountains"}]})");
    // At the speed given for clouds the object would move 1.5 units in this time, so staying at 5
    // shows that no other type's speed is borrowed.
    rig.runner.RunFor(0.5);
    EXPECT_EQ(X(), 5.0f);
    EXPECT_TRUE(rig.runner.Log().Contains(engine::LogLevel::Error, "no TypeSpeeds entry for backgroundMountains"));
}

}  // namespace
}  // namespace runningtest
