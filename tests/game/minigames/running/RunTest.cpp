/*
 * Drives the running minigame through the rig and checks how a run proceeds and how it ends. A
 * scene is loaded from JSON, frames are stepped, and the tests then read the game object, the time
 * scale, the texts and the stored highscore. What the game reads at setup, such as the stored best
 * and whether the minigame is running, is put in place before the scene loads.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/QuestionnaireRequirement.h"
#include "tests/game/minigames/running/RunnerRig.h"

namespace runningtest {
namespace {

using Crossway::Minigame::Minigame;

class RunTest : public RunnerRig {
protected:
    // A comma follows the fields, so they must not be empty. Over starts inactive, which lets a
    // test see the game switch it on.
    void LoadGame(const std::string& fields) {
        Load(GameObject(fields + R"(, "ScoreText": "Score", "HighScoreText": "Best", "GameOverScreen": "Over")") + R"(,
             {"name": "Score", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
             {"name": "Best", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
             {"name": "Over", "active": false})");
    }
    std::string TextOf(const std::string& path) { return Get<engine::Text>(path).GetText(); }
};

TEST_F(RunTest, EachPhysicsStepSpeedsTheGameUpAndAddsItsLengthToTheScore) {
    LoadGame(R"("TimeFactor": 0.001)");
    // Frames short enough that even at time scale 2 no frame holds two fixed steps.
    rig.runner.SetFrameDelta(0.005);
    // Each 0.02 s step adds 0.001 to the time scale, so 1000 steps give 1 + 1000 * 0.001 = 2 and a
    // score of 1000 * 0.02 = 20. The margin of 1e-6 keeps rounding in the summed time from costing
    // one more step.
    ASSERT_TRUE(rig.runner.RunUntil([] { return engine::Time::FixedTime() >= 20 - 1e-6; }, 60));

    EXPECT_NEAR(engine::Time::FixedTime(), 20.0, 1e-6) << "exactly 1000 steps";
    EXPECT_NEAR(engine::Time::TimeScale(), 2.0f, 1e-3f);
    EXPECT_NEAR(Game().Score, 20.0f, 1e-3f);
    EXPECT_EQ(Game().WholeScore(), 20);
    EXPECT_EQ(TextOf("Score"), "Score: 20");
}

TEST_F(RunTest, ASceneLoadedWithoutTheMinigameRunningStaysStill) {
    // The rig has already set this to true, so it has to be cleared before the scene wakes.
    Crossway::GameManager::MiniGameRunning = false;
    Platform().Prefs().SetInt("highscore", 7);
    LoadGame(R"("TimeFactor": 0.01)");
    rig.runner.RunFor(1.0);

    EXPECT_EQ(Game().Score, 0.0f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Game().HighScore, 0) << "no setup: the stored best is not read";
    EXPECT_EQ(TextOf("Score"), "");

    Minigame::EndGame();
    EXPECT_FALSE(Game().GameOver) << "no run, so nothing to end";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Find("Over").ActiveSelf());
}

struct CrashCase {
    const char* label;
    float score;
    int stored;  // -1: nothing stored
    int authoredBest;
    int bestAfter;
    const char* bestText;
    bool yellow;
};

void PrintTo(const CrashCase& row, std::ostream* out) { *out << row.label; }

class CrashTest : public RunTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashTest, TheRunStopsAndOnlyAScoreAboveTheBestIsANewBest) {
    const CrashCase& row = GetParam();
    if (row.stored >= 0) Platform().Prefs().SetInt("highscore", row.stored);
    QuestionnaireRequirement requirement;
    LoadGame(R"("HighScore": )" + std::to_string(row.authoredBest));
    Game().requirement = &requirement;
    // The game settles its starting best by the end of this step, so the score is set only
    // afterwards.
    rig.runner.Step();
    ASSERT_EQ(Game().HighScore, row.stored >= 0 ? row.stored : row.authoredBest) << "the stored best, else the authored one";

    Game().Score = row.score;
    Minigame::EndGame();

    EXPECT_TRUE(Game().GameOver);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Find("Over").ActiveSelf());
    EXPECT_TRUE(Sounding(crash));
    EXPECT_FALSE(AudioController::Instance->BackgroundAudio->IsPlaying()) << "the music stops";
    EXPECT_TRUE(requirement.hasBeenCompleted);
    EXPECT_EQ(Game().HighScore, row.bestAfter);
    EXPECT_EQ(TextOf("Best"), row.bestText);
    EXPECT_EQ(Get<engine::Text>("Best").Color() == engine::Color::yellow, row.yellow);
    // The default of -1 matches the table's mark for nothing stored, so a run without a new best
    // must leave even an empty store as it was.
    EXPECT_EQ(Platform().Prefs().GetInt("highscore", -1), row.yellow ? row.bestAfter : row.stored);

    // A second obstacle in the same step changes nothing more.
    Game().Score = row.score + 100;
    Minigame::EndGame();
    EXPECT_EQ(Game().HighScore, row.bestAfter);
}

// Only the whole part of a score counts: 19.9 is 19 and does not beat a stored 19, while 20.5 is
// 20 and does.
INSTANTIATE_TEST_SUITE_P(
    Crashes, CrashTest,
    ::testing::Values(CrashCase{"JustUnderTheNextWholeNumberCountsDown", 19.9f, 19, 0, 19, "Highscore: 19", false},
                      CrashCase{"AboveTheStoredBest", 20.5f, 19, 0, 20, "*** NEW HIGHSCORE: 20 ***", true},
                      CrashCase{"NothingStoredTheAuthoredBestStands", 12.0f, -1, 15, 15, "Highscore: 15", false},
                      CrashCase{"NothingStoredAboveTheAuthoredBest", 16.2f, -1, 15, 16, "*** NEW HIGHSCORE: 16 ***", true},
                      CrashCase{"TheBestShowsItsThousandsGrouped", 3.0f, 1234567, 0, 1234567, "Highscore: 1,234,567", false}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace runningtest
