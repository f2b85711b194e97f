// Applying an answer: its analytics event, the run state it writes, the order of value changes,
// sounds and events, game over, minigames and the hand-over to the dilemma screen; quizzes and the
// win-dilemma rule.
#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include "engine/base/Errors.h"
#include "engine/data/ContentPack.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "game/core/ApplicationController.h"
#include "game/core/Quiz.h"
#include "tests/engine/data/scenes/SceneTestTypes.h"
#include "tests/game/core/ManagerTestSupport.h"

namespace managertest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Values = std::vector<DilemmaChoice::AffectedValue>;

// Fixture for answers given through GameManager::HandleDilemmaChoice. SetUp leaves a running
// manager with one dilemma as the current one, screens to hand over to, and the three values heard
// by the journal, so a test only builds a choice and calls Answer.
class ChoiceTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        StartAudio();
        // A fatal failure in SetUp keeps the test body from running, so a missing device shows up
        // here and not as a mismatch in the journals.
        ASSERT_TRUE(audio->HasDevice()) << "the dummy audio driver opens a device";
        asked = &AddDilemma({.name = "asked", .location = LocationType::Market});
        StartManager();
        screens = StartScreens();
        manager->TouchingGameScreen = screens.touching;
        // Set by hand because no dilemma is opened in these tests. Without a current dilemma an
        // answer is ignored altogether.
        manager->CurrentDilemma = asked;
        RecordValues();
    }

    // Fresh values at 50 (then at the given starts), heard by the journal.
    void ResetValues(std::map<GameValueType, int> starts = {}) {
        // Clearing drops the old value objects together with whatever listened to them, which is
        // why RecordValues has to run again at the end.
        manager->GameValues.clear();
        for (GameValueType type : {GameValueType::Friends, GameValueType::Family, GameValueType::Education}) {
            manager->GameValues.try_emplace(type);
            // The count check keeps operator[] from inserting a 0 for a type the caller left out;
            // such a type stays at 50.
            if (starts.count(type)) SetValue(type, starts[type]);
        }
        // Comes after the starting values are set, so that setting them is not recorded as a value
        // change.
        RecordValues();
    }

    // Applies the answer and sees to its last step: the dilemma screen's after-answer routine
    // starting on the screen manager (it waits 3 s, so it is still running).
    void Answer(DilemmaChoice& choice) {
        // Compared with the count before the call, not with a fixed number: nothing steps the
        // runner between the cases of a loop, so the 3 s routines of earlier answers are still
        // counted.
        const size_t routines = runner.GetWorld().Routines().RunningCount();
        GameManager::HandleDilemmaChoice(&choice);
        handedOver = runner.GetWorld().Routines().RunningCount() > routines;
    }

    // Builds an answer without minigame or triggered dilemma; tests add those afterwards. The
    // manager keeps the address of the answer it is given in ChosenActions, so the result has to
    // sit in a variable that lives as long as that entry is read.
    static DilemmaChoice Choice(const char* text, Values values) {
        DilemmaChoice choice;
        choice.ChoiceText = text;
        choice.AffectedValues = std::move(values);
        return choice;
    }

    Dilemma* asked = nullptr;
    Screens screens;
    // Written by each call of Answer, so it speaks for the latest answer only.
    bool handedOver = false;
};

// Compares the whole journal, so an extra, missing or misplaced entry fails. For each value the
// order is event, sound, new value, then the unhappy event if it fell; GoodChoice comes once,
// after the last value. From 50, Friends +10 gives "(10,60)" and Family -5 gives "(-5,45)".
TEST_F(ChoiceTest, AnAnswerChangesItsValuesInOrderWithTheirSoundsAndEventsThenHandsOver) {
    struct Case {
        const char* what;
        Values values;
        Journal expected;
        // The expected dilemma_answer_good_choice parameter. In these cases it is true only where
        // there are changes and all of them are rises; an empty list or a change of 0 gives false.
        bool good;
    };
    const Case cases[] = {
        {"a rise and a fall",
         {{GameValueType::Friends, 10}, {GameValueType::Family, -5}},
         {"event:ValueChange", "sound:ValueIncrease", "value:Friends(10,60)", "event:ValueChange", "sound:ValueDecrease",
          "value:Family(-5,45)", "event:FamUnhappyDecision"},
         false},
        {"no values", {}, {}, false},
        {"a change of 0 is no good choice and no unhappy one",
         {{GameValueType::Education, 0}},
         {"event:ValueChange", "sound:ValueIncrease"},
         false},
        {"all rises: GoodChoice once both have changed",
         {{GameValueType::Friends, 5}, {GameValueType::Education, 5}},
         {"event:ValueChange", "sound:ValueIncrease", "value:Friends(5,55)", "event:ValueChange", "sound:ValueIncrease",
          "value:Education(5,55)", "event:GoodChoice"},
         true},
        {"each fall its own unhappy event",
         {{GameValueType::Education, -1}, {GameValueType::Friends, -2}},
         {"event:ValueChange", "sound:ValueDecrease", "value:Education(-1,49)", "event:EduUnhappyDecision",
          "event:ValueChange", "sound:ValueDecrease", "value:Friends(-2,48)", "event:FriUnhappyDecision"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetValues();
        DilemmaChoice choice = Choice("Tell the teacher", c.values);
        // Throws away what the reset may have recorded, so the next Take holds the entries of this
        // answer alone.
        Take();
        handedOver = false;
        Answer(choice);
        EXPECT_EQ(Take(), c.expected);
        EXPECT_TRUE(handedOver);

        const engine::AnalyticsEvent& sent = runner.Analytics().Last();
        EXPECT_EQ(sent.name, "dilemma_answered");
        EXPECT_EQ(sent.parameters, (engine::AnalyticsParameters{{"dilemma_question", std::string("Question of asked")},
                                                                {"dilemma_answer", std::string("Tell the teacher")},
                                                                {"dilemma_answer_good_choice", c.good}}));
    }
    // One logged result for each row of the table; the number has to follow when a row is added or
    // removed.
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Info, "(Analytics) dilemma_answered: <i>Ok</i>"), 5);
}

TEST_F(ChoiceTest, TheAnswerMarksTheDilemmaShownRecordsTheChoiceAndPutsTheTriggeredDilemmaIntoThePool) {
    Dilemma later;
    later.SetIdentity("later", "Dilemma");
    // Starts as shown, so that the check for false below proves the trigger reset it.
    later.HasBeenShown = true;
    database.AllDilemmas.push_back(&later);  // already in the pool
    manager->DilemmasThatHasToHappen.push_back(asked);
    // A result other than Ok, to show that the answer's effects do not depend on the event being
    // accepted.
    runner.Analytics().SetResult(engine::AnalyticsResult::AnalyticsDisabled);

    DilemmaChoice first = Choice("Go", {});
    first.TriggersDilemma = &later;
    Answer(first);
    EXPECT_TRUE(asked->HasBeenShown);
    EXPECT_THAT(manager->DilemmasThatHasToHappen, IsEmpty());
    EXPECT_EQ(manager->ChosenActions.at(asked), &first);
    EXPECT_THAT(database.AllDilemmas, ElementsAre(asked, &later, &later)) << "appended although it was there";
    EXPECT_FALSE(later.HasBeenShown);
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Info, "(Analytics) dilemma_answered: <i>AnalyticsDisabled</i>"))
        << "the result is logged and the answer applied all the same";

    DilemmaChoice second = Choice("Stay", {});
    // Answers the same dilemma again: the map is keyed by dilemma, so the entry is overwritten and
    // the size stays 1.
    Answer(second);
    EXPECT_EQ(manager->ChosenActions.at(asked), &second) << "a later answer replaces the first";
    EXPECT_EQ(manager->ChosenActions.size(), 1u);
}

TEST_F(ChoiceTest, WithoutACurrentDilemmaNothingHappens) {
    manager->CurrentDilemma = nullptr;
    DilemmaChoice choice = Choice("Go", {{GameValueType::Friends, 10}});
    // With both a value change and a minigame on the choice, a partly applied answer would show in
    // the journal, the value or the MiniGameRunning flag.
    choice.StartMinigame = MiniGame::Touching;
    Take();
    GameManager::HandleDilemmaChoice(&choice);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_THAT(runner.Analytics().Events(), IsEmpty());
    EXPECT_FALSE(GameManager::MiniGameRunning);
    EXPECT_EQ(GameManager::GetValue(GameValueType::Friends).CurrentValue(), 50);
}

TEST_F(ChoiceTest, AValueFallingToZeroOpensTheGameOverScreenForIt) {
    struct Case {
        int change;
        std::string valueEvent;
    };
    UI::EndScreen& end = *screens.end;
    end.GameOverDescription = &runner.CreateObject("Description", end.Holder.Get()).AddComponent<engine::Text>();
    end.CloseButton = &runner.CreateObject("Close", end.Holder.Get()).AddComponent<engine::Button>();
    end.GameLossDescriptions = {{GameValueType::Friends, "Your friends left you"},
                                {GameValueType::Family, "Your family gave up on you"}};
    // A win text for the same value, different from its loss text, so opening the screen with the
    // wrong table would be noticed.
    end.GameWinDescriptions = {{GameValueType::Family, "Your family is proud"}};
    // -10 from 10 ends exactly at 0 (the win screen's "You Lost" hears it); -20 overshoots.
    for (const Case& c : {Case{-10, "value:Family(-10,0)"}, Case{-20, "value:Family(-20,-10)"}}) {
        SCOPED_TRACE(c.valueEvent);
        ResetValues({{GameValueType::Family, 10}});
        // The game over clears this flag, so each pass has to set it again for the check below to
        // mean anything.
        GameManager::GameStarted = true;
        // Emptied so that the second pass cannot succeed on the text left by the first.
        end.GameOverDescription->SetText("");
        DilemmaChoice choice = Choice("Leave", {{GameValueType::Friends, 5}, {GameValueType::Family, c.change}});
        Take();
        Answer(choice);
        // The game over comes once Family is at 0 and its unhappy event raised, for Family only.
        EXPECT_EQ(Take(), (Journal{"event:ValueChange", "sound:ValueIncrease", "value:Friends(5,55)", "event:ValueChange",
                                   "sound:ValueDecrease", c.valueEvent, "event:FamUnhappyDecision"}));
        // The stored value stops at 0 even when the event reports less: 10 - 20 is announced as
        // -10 and kept as 0.
        EXPECT_EQ(GameManager::GetValue(GameValueType::Family).CurrentValue(), 0);
        EXPECT_TRUE(end.IsOpen());
        EXPECT_EQ(screens.canvas->WindowOpened.Get(), &end);
        EXPECT_EQ(end.GameOverDescription->GetText(), "Your family gave up on you");
        EXPECT_FALSE(GameManager::GameStarted);
        EXPECT_TRUE(handedOver);
    }
    EXPECT_FALSE(runner.Log().Contains(engine::LogLevel::Warning, "The EndScreen"));
}

// The answer's own effects come first: the value change and GoodChoice are in the journal before
// TouchingQuizStarted, and the hand-over still happens although a minigame was started.
TEST_F(ChoiceTest, ATouchingAnswerOpensTheTouchingScreenRaisesTouchingQuizStartedThenHandsOver) {
    DilemmaChoice choice = Choice("Ask the nurse", {{GameValueType::Education, 5}});
    choice.StartMinigame = MiniGame::Touching;
    Take();
    Answer(choice);
    EXPECT_EQ(Take(), (Journal{"event:ValueChange", "sound:ValueIncrease", "value:Education(5,55)", "event:GoodChoice",
                               "event:TouchingQuizStarted"}));
    EXPECT_TRUE(screens.touching->IsOpen());
    EXPECT_TRUE(GameManager::MiniGameRunning);
    EXPECT_TRUE(handedOver);
}

TEST_F(ManagerTest, MinigameScenesLoadBehindTheLoadingScreen) {
    engine::testsupport::PackFolder folder;
    folder.WriteManifest(R"("Chapter", "Running", "Uterus", "Stories")", "Chapter");
    for (const char* scene : {"Chapter", "Running", "Uterus", "Stories"}) {
        folder.Write(std::string("scenes/") + scene + ".json", R"({"objects": [{"name": "Ground"}]})");
    }
    engine::ContentReport report;
    std::unique_ptr<engine::ContentPack> pack = folder.Load(report);
    ASSERT_TRUE(pack && report.Empty()) << report.Format();
    // The scene manager is given a plain pointer while this test owns the pack, so it is set back
    // to null at the end, before the pack is destroyed.
    engine::SceneManager::SetPack(pack.get());
    runner.CreateObject("Application").AddComponent<ApplicationController>();
    StartManager([](GameManager& m) {
        m.MiniGameScene = "Running";
        m.UterusGameScene = "Uterus";
        m.STIGameScene = "Stories";
    });
    runner.Step();

    struct Case {
        MiniGame type;
        const char* scene;
        Journal events;
    };
    const Case cases[] = {{MiniGame::RunningGame, "Running", {"event:RunningGameStart"}},
                          {MiniGame::UterusGame, "Uterus", {}},
                          {MiniGame::STIGame, "Stories", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Each start leaves the flag true; without the reset the later cases would pass on the
        // earlier one's value.
        GameManager::MiniGameRunning = false;
        Take();
        manager->StartMiniGame(c.type);
        EXPECT_TRUE(GameManager::MiniGameRunning);
        EXPECT_EQ(Take(), c.events);
        // The load takes several frames, so the runner is stepped until the scene is active, for
        // at most 2 s.
        EXPECT_TRUE(runner.RunUntil([&] { return engine::SceneManager::Instance().ActiveSceneName() == c.scene; }, 2.0));
        EXPECT_EQ(GameManager::Instance.Get(), manager) << "the manager goes along";
    }
    engine::SceneManager::SetPack(nullptr);
}

TEST_F(ManagerTest, AMinigameThatCannotStartLeavesMiniGameRunningAlone) {
    // Only the running game gets a scene. The other two scene games have no name and no touching
    // screen is assigned, which are the three InvalidOperationError cases; None is no game at all
    // and is an ArgumentError.
    StartManager([](GameManager& m) { m.MiniGameScene = "Running"; });
    struct Case {
        MiniGame type;
        bool argumentError;  // else the authored scene or screen is missing
    };
    for (const Case& c : {Case{MiniGame::None, true}, Case{MiniGame::UterusGame, false}, Case{MiniGame::STIGame, false},
                          Case{MiniGame::Touching, false}}) {
        SCOPED_TRACE(engine::EnumName(c.type));
        if (c.argumentError) {
            EXPECT_THROW(manager->StartMiniGame(c.type), engine::ArgumentError);
        } else {
            EXPECT_THROW(manager->StartMiniGame(c.type), engine::InvalidOperationError);
        }
        // The flag must be raised only after the checks have passed, otherwise a failed start
        // would leave the game believing a minigame is on.
        EXPECT_FALSE(GameManager::MiniGameRunning);
    }
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(ManagerTest, TheQuizIsTheDatabasesFirstWhateverTheValueAndThereMustBeOne) {
    StartManager();
    // The database still has no quizzes here, so asking for the first one is out of range.
    EXPECT_THROW(GameManager::GetQuiz(GameValueType::Friends), engine::IndexOutOfRangeError);
    Quiz health, school;
    database.AllQuizzes = {&health, &school};
    for (GameValueType type : {GameValueType::Friends, GameValueType::Family, GameValueType::Education}) {
        EXPECT_EQ(GameManager::GetQuiz(type), &health);
    }
}

// Fixture for the rule that adds win dilemmas to the pool. Prepare builds a pool and sets the
// values; Appended then lists by name what was put behind that pool.
class WinDilemmaTest : public ManagerTest {
protected:
    // A must-happen dilemma, the given number of fresh ones, and a win dilemma per value (the first
    // entry of a type counts).
    void Prepare(bool importantAnswered, int fresh, std::map<GameValueType, int> values) {
        important = &AddDilemma({.name = "important", .mustHappen = true});
        for (int i = 0; i < fresh; ++i) AddDilemma({.name = "fresh"});
        for (const char* name : {"win friends", "win family", "win education", "decoy"}) {
            wins.emplace_back().SetIdentity(name, "Dilemma");
        }
        // Friends has two entries. The second, the decoy, must not turn up in any result, which
        // shows that the search stops at the first match.
        StartManager([this](GameManager& m) {
            m.WinDilemmas = {{GameValueType::Friends, &wins[0]},
                             {GameValueType::Family, &wins[1]},
                             {GameValueType::Education, &wins[2]},
                             {GameValueType::Friends, &wins[3]}};
        });
        important->HasBeenShown = importantAnswered;
        for (const auto& [type, value] : values) SetValue(type, value);
        // Taken last, once the pool is complete: everything from this index on counts as added by
        // the rule.
        poolSize = database.AllDilemmas.size();
    }
    std::vector<std::string> Appended() const {
        std::vector<std::string> names;
        for (size_t i = poolSize; i < database.AllDilemmas.size(); ++i) names.push_back(database.AllDilemmas[i]->Name());
        return names;
    }

    Dilemma* important = nullptr;
    // Owns the win dilemmas the manager points to. A deque does not move its elements when it
    // grows at the end, so addresses taken from it stay valid.
    std::deque<Dilemma> wins;
    size_t poolSize = 0;
};

TEST_F(WinDilemmaTest, WinDilemmasJoinThePoolOnceTheImportantDilemmasAreDone) {
    struct Case {
        const char* what;
        bool importantAnswered;
        int fresh;
        int friends, family, education;
        std::vector<std::string> appended;
    };
    // Two separate steps add dilemmas. Each value above 80 brings its own; then, with three or
    // fewer unshown, the highest value brings its own as well. With 81, 80 and 95 the first step
    // adds Friends and Education, and with none unshown Education is added a second time.
    const Case cases[] = {
        {"an important dilemma still to come", false, 0, 90, 90, 90, {}},
        {"above 80 only; more than three unshown", true, 4, 81, 80, 95, {"win friends", "win education"}},
        {"few unshown: the highest as well", true, 0, 81, 80, 95, {"win friends", "win education", "win education"}},
        {"exactly three unshown still adds the highest", true, 3, 50, 50, 50, {"win friends"}},
        {"four unshown do not", true, 4, 50, 50, 50, {}},
        {"a tie goes to the earlier value", true, 0, 40, 70, 70, {"win family"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from nothing: the old dilemmas, pool, win dilemmas and manager
        // instance are dropped before Prepare makes new ones. The log is cleared too, because a
        // message from an earlier case would satisfy the check at the end.
        dilemmas.clear();
        shownAfterStart.clear();
        database.AllDilemmas.clear();
        wins.clear();
        GameManager::Instance = nullptr;
        runner.Log().Clear();
        Prepare(c.importantAnswered, c.fresh,
                {{GameValueType::Friends, c.friends}, {GameValueType::Family, c.family}, {GameValueType::Education, c.education}});
        manager->CheckAndAddWinDilemmas();
        EXPECT_EQ(Appended(), c.appended);
        // The message depends only on the important dilemmas being done; it is logged even when
        // nothing is appended, as with four unshown at 50.
        EXPECT_EQ(runner.Log().Contains(engine::LogLevel::Info, "all important dilemmas have happened"), c.importantAnswered);
    }
}

TEST_F(WinDilemmaTest, TheRuleLogsWhatItAddsAndSkipsAValueWithoutAWinDilemma) {
    Prepare(true, 0, {{GameValueType::Education, 90}});
    manager->WinDilemmas.erase(manager->WinDilemmas.begin() + 2);  // none for Education
    manager->CheckAndAddWinDilemmas();
    EXPECT_THAT(Appended(), IsEmpty());
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Info, "Adding win dilemma for Education"));
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Info, "Adding win dilemma for highest value : Education"));
    // Education at 90 is looked up twice, once for being above 80 and once as the highest value,
    // and each miss gives its own warning.
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Warning, "has no WinningDilemma for Education"), 2);
}

TEST_F(WinDilemmaTest, AnsweringTheLastImportantDilemmaRunsTheRuleBeforeTheValuesChange) {
    // 78 lies just below the limit and the answer adds 5, so the log tells whether the rule saw 78
    // or 83.
    Prepare(false, 0, {{GameValueType::Education, 78}});
    Dilemma& plain = AddDilemma({.name = "plain"});
    // Counted again because "plain" joined the pool after Prepare; with the old size Appended
    // would list it as a win dilemma.
    poolSize = database.AllDilemmas.size();
    StartScreens();
    auto answer = [&](Dilemma& dilemma, DilemmaChoice choice) {
        manager->CurrentDilemma = &dilemma;
        GameManager::HandleDilemmaChoice(&choice);
    };

    answer(plain, {});
    EXPECT_FALSE(runner.Log().Contains(engine::LogLevel::Info, "all important dilemmas have happened"))
        << "only an important answer runs the rule";
    EXPECT_THAT(Appended(), IsEmpty());

    DilemmaChoice rise;
    rise.AffectedValues = {{GameValueType::Education, 5}};
    answer(*important, rise);
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Info, "all important dilemmas have happened"));
    // The rule ran with Education still at 78: no win dilemma for being above 80, only the highest.
    EXPECT_FALSE(runner.Log().Contains(engine::LogLevel::Info, "Adding win dilemma for Education"));
    // Both dilemmas of the pool have been answered by now, so few are unshown and the highest
    // value, Education, brings its win dilemma exactly once.
    EXPECT_EQ(Appended(), std::vector<std::string>{"win education"});
    EXPECT_EQ(GameManager::GetValue(GameValueType::Education).CurrentValue(), 83);
}

}  // namespace
}  // namespace managertest
