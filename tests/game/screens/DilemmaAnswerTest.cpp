// Submitting an answer and what follows it: the side submitted, then 3 s later the follow-up
// content, another dilemma at the location or the map; minigames; the questionnaire requirement.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Errors.h"
#include "engine/math/Random.h"
#include "game/core/QuestionnaireRequirement.h"
#include "tests/game/screens/DilemmaTestSupport.h"

namespace dilemmatest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(DilemmaScreenTest, SubmittingTheLeftSideAppliesTheSecondChoice) {
    Dilemma& d = AddDilemma("sides");
    Begin();
    // The pairs cross over on purpose: true means the left side and must report the second
    // choice's text, while false means the right side and must report the first's.
    for (const auto& [leftSide, answer] : {std::pair{true, "Second of sides"}, std::pair{false, "First of sides"}}) {
        SCOPED_TRACE(answer);
        Open(d);
        DilemmaUI::SubmitAnswer(leftSide);
        const engine::AnalyticsEvent& sent = runner.Analytics().Last();
        EXPECT_EQ(sent.name, "dilemma_answered");
        EXPECT_EQ(sent.parameters.at("dilemma_answer"), engine::AnalyticsValue(std::string(answer)));
        // Outlasts the 3 s follow-up, so the left answer's routine has run out before the next
        // pass opens the same dilemma again.
        runner.RunFor(3.5);
    }
}

TEST_F(DilemmaScreenTest, SubmittingWithoutAScreenOrWithoutAnAnswerIsRefused) {
    EXPECT_THROW(DilemmaUI::SubmitAnswer(true), engine::InvalidOperationError) << "no screen has started";
    Begin();
    // Added but not opened, so the right option has no choice bound to it. The error has to name
    // that option by its object path, which tells a content author which control is empty.
    AddDilemma("unused");
    try {
        DilemmaUI::SubmitAnswer(false);
        FAIL() << "submitted an option that shows no answer";
    } catch (const engine::InvalidOperationError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Canvas/Dilemma/Holder/Right"));
    }
    // Covers both refused calls: neither may leave an analytics event behind.
    EXPECT_THAT(runner.Analytics().Events(), IsEmpty());
}

class FollowUpTest : public DilemmaScreenTest {
protected:
    // Leaves every test with the asked dilemma open, the game started and an empty journal. The
    // answered dilemma and its neighbour share the Market, while the third is at the School and so
    // can be reached only as explicit follow-up content, not as another dilemma at the same place.
    void SetUp() override {
        DilemmaScreenTest::SetUp();
        asked = &AddDilemma("asked", LocationType::Market);
        other = &AddDilemma("elsewhere", LocationType::School);
        neighbour = &AddDilemma("next door", LocationType::Market);
        requirement.SetIdentity("market visit", "QuestionnaireRequirement");
        asked->completesRequirement = &requirement;
        neighbourRequirement.SetIdentity("next door visit", "QuestionnaireRequirement");
        // The neighbour gets a requirement of its own so that a test can tell completing the
        // answered dilemma's requirement from completing one for whichever dilemma opens next.
        neighbour->completesRequirement = &neighbourRequirement;
        touching = &runner.CreateObject("Touching", canvas).AddComponent<UI::GameScreen>();
        touching->Holder = &runner.CreateObject("Holder", &touching->Owner());
        Begin();
        GameManager::Instance->TouchingGameScreen = touching;
        GameManager::GameStarted = true;
        Open(*asked);
        runner.RunFor(5.5);
        // Throws away the entries made by starting and opening, so later reads hold only what the
        // test itself causes.
        Take();
    }

    // Journal entries of what opened (screens and events about them).
    Journal Opened() {
        // Reading empties the journal, so a second call returns only what opened since the first.
        // Entries of other kinds, such as event:CloseDilemma, are dropped here and cannot be
        // checked afterwards.
        Journal opened;
        for (const std::string& entry : Take()) {
            if (entry.starts_with("opened:") || entry == "event:MapOpened" || entry == "event:DilemmaOpen") {
                opened.push_back(entry);
            }
        }
        return opened;
    }

    Dilemma* asked = nullptr;
    Dilemma* other = nullptr;
    Dilemma* neighbour = nullptr;
    QuestionnaireRequirement requirement;
    QuestionnaireRequirement neighbourRequirement;
    UI::GameScreen* touching = nullptr;
};

TEST_F(FollowUpTest, ThreeSecondsAfterAnAnswerTheContentAnotherDilemmaOrTheMapOpens) {
    struct Case {
        const char* name;
        bool gameStarted;
        bool opensContent;
        float chance;
        Journal expected;
    };
    // The rows show the order of precedence. The first has a chance of 1 as well as follow-up
    // content, yet the content opens and not the neighbour. Without content a chance of 1 gives
    // the neighbour and 0 gives the map. The last row matches the map row except that the game has
    // not started, and then nothing opens.
    const Case cases[] = {
        {"its follow-up content", true, true, 1.0f, {"event:DilemmaOpen", "opened:elsewhere (shown)"}},
        {"another dilemma here", true, false, 1.0f, {"event:DilemmaOpen", "opened:next door (shown)"}},
        {"the map", true, false, 0.0f, {"event:MapOpened"}},
        {"nothing before the game has started", false, false, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pass before may have left another dilemma or the map open, so each pass puts the
        // asked dilemma back first.
        Open(*asked);
        GameManager::Instance->CurrentDilemma = asked;
        runner.RunFor(5.0);
        // The flag stays set from the pass before and would fail the check made at 2.9 s.
        requirement.hasBeenCompleted = false;
        GameManager::GameStarted = c.gameStarted;
        screen->ChanceForAnotherDilemma = c.chance;
        asked->FirstChoice.OpensContent = c.opensContent ? other : nullptr;
        Take();

        DilemmaUI::SubmitAnswer(false);
        // The two runs bracket the 3 s delay: at 2.9 s nothing may have opened or been completed,
        // and at 3.1 s both must have happened.
        runner.RunFor(2.9);
        EXPECT_THAT(Opened(), IsEmpty());
        EXPECT_FALSE(requirement.hasBeenCompleted);
        runner.RunFor(0.2);
        EXPECT_EQ(Opened(), c.expected);
        EXPECT_TRUE(requirement.hasBeenCompleted) << "in every case";
        EXPECT_FALSE(neighbourRequirement.hasBeenCompleted) << "only the answered dilemma's requirement";
        if (!c.expected.empty() && c.expected.back() == "event:MapOpened") {
            EXPECT_TRUE(map->IsOpen());
        }
    }
}

TEST_F(FollowUpTest, ATouchingAnswerLeavesTheMapClosedAndOpensNothingWhileTheQuizRuns) {
    asked->FirstChoice.StartMinigame = MiniGame::Touching;
    DilemmaUI::SubmitAnswer(false);
    EXPECT_TRUE(touching->IsOpen());
    // Nothing in the test sets this flag, so it has to come from the answer opening the touching
    // screen. The rest of the test depends on it, hence the assertion.
    ASSERT_TRUE(GameManager::MiniGameRunning);
    runner.RunFor(3.5);
    EXPECT_THAT(Opened(), IsEmpty());
    EXPECT_TRUE(requirement.hasBeenCompleted);

    // No map was waiting for the quiz to end.
    GameManager::MiniGameRunning = false;
    // With the quiz over, a follow-up that had merely been postponed would open the map within
    // this second. That separates this case from the other minigames, where the map does wait.
    runner.RunFor(1.0);
    EXPECT_THAT(Opened(), IsEmpty());
    EXPECT_FALSE(map->IsOpen());
}

TEST_F(FollowUpTest, AnotherMinigameClosesTheScreenAtOnceAndTheMapOpensWhenItEnds) {
    asked->FirstChoice.StartMinigame = MiniGame::RunningGame;
    GameManager::MiniGameRunning = true;  // as the minigame scene has it
    // Hands the choice straight to the screen manager instead of submitting a side. No frame runs
    // before the next check, so the screen must close within this call.
    CanvasController::DilemmaChoice(&asked->FirstChoice);
    EXPECT_FALSE(screen->IsOpen());
    runner.RunFor(3.5);
    EXPECT_THAT(Opened(), IsEmpty()) << "nothing opens while the minigame runs";
    EXPECT_TRUE(requirement.hasBeenCompleted);

    GameManager::MiniGameRunning = false;
    // The delay has already passed, so a couple of frames are enough for the waiting routine to
    // notice the cleared flag and open the map.
    runner.Step(2);
    EXPECT_THAT(Opened(), ElementsAre("event:MapOpened"));
}

TEST_F(FollowUpTest, TheFollowUpGoesOnWhenTheScreenCloses) {
    // The routine belongs to the screen manager: closing the dilemma screen does not stop it.
    GameManager::GameStarted = true;
    // A chance of 0 rules out the neighbour and leaves the map as the one expected outcome.
    screen->ChanceForAnotherDilemma = 0;
    DilemmaUI::SubmitAnswer(true);
    screen->Close();
    runner.RunFor(3.1);
    EXPECT_THAT(Opened(), ElementsAre("event:MapOpened"));
}

TEST_F(FollowUpTest, FollowUpContentThatCannotBeOpenedIsReportedTheRequirementCompletedAndTheMapOpens) {
    asked->FirstChoice.OpensContent = &requirement;  // an asset, but no openable content
    DilemmaUI::SubmitAnswer(false);
    runner.RunFor(3.1);
    EXPECT_THAT(Opened(), ElementsAre("event:MapOpened"));
    EXPECT_TRUE(requirement.hasBeenCompleted);
    // Exactly one report, naming the field at fault. The failure must not end the routine early,
    // since the requirement and the map come after it.
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Error, "OpensContent"), 1);
}

TEST_F(FollowUpTest, ANullChoiceIsReportedAndNothingFollows) {
    CanvasController::DilemmaChoice(nullptr);
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Error, "DilemmaUI.Choice needs the answered choice"));
    // Runs past the delay to show that no routine was started. Unlike content that cannot be
    // opened, a null choice leaves the requirement incomplete.
    runner.RunFor(3.5);
    EXPECT_THAT(Opened(), IsEmpty());
    EXPECT_FALSE(requirement.hasBeenCompleted);
}

}  // namespace
}  // namespace dilemmatest
