// The questionnaire screen on game events: pages, paging on real time, finishing, storing the
// post questionnaire in the questions table, and the requirement check.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/character/MainCharacterController.h"
#include "game/core/ApplicationController.h"
#include "tests/game/research/QuestionnaireRig.h"

namespace researchtest {
namespace {

using Crossway::GameEvent;
using Crossway::GameManager;
using Rows = std::vector<std::vector<std::string>>;

// Drives the screen by raising game events and running the world forward, then checks widgets,
// raised events, log lines and stored rows. The usual path is to fill the set, call Screen, open a
// questionnaire, answer and page, and then finish and close. The waits sit just past or just short
// of the screen's own delays, so changing a delay means changing the waits as well. Several tests
// also set static state, such as the player's gender, the main scene name or the time scale, which
// the code under test reads.
class QuestionnaireScreenTest : public QuestionnaireRig, public ::testing::Test {
protected:
    // Catalogue 0 in both questionnaires, 1 only before play, 2 only after.
    void ThreeCatalogues() {
        // Page 1 is therefore a different question in the two questionnaires: the age before play,
        // the fun question after it.
        set.questionCatelogs = {
            Catalogue(BOTH, {MultipleChoice("Who helps?", {{"Mum", true}, {"Nobody", false}})}),
            Catalogue(QuestionnaireGroup::Pre, {FreeText("Your age?")}),
            Catalogue(QuestionnaireGroup::Post, {MultipleChoice("Was it fun?", {{"Yes", true}, {"No", false}})})};
    }
    // Three pages in both questionnaires, each a choice between right and wrong.
    void ThreeChoicePages() {
        set.questionCatelogs.clear();
        for (const char* text : {"One?", "Two?", "Three?"}) {
            set.questionCatelogs.push_back(Catalogue(BOTH, {MultipleChoice(text, {{"right", true}, {"wrong", false}})}));
        }
    }
    // The listeners run inside this call, so the pages can be answered straight afterwards without
    // running a frame.
    void Raise(GameEvent gameEvent) { GameManager::OnGameEvent.Invoke(gameEvent); }
    // Past the 2 s opening.
    void Open(GameEvent gameEvent) {
        Raise(gameEvent);
        runner.RunFor(2.1);
    }
    // Finish, then past the 3 s result and the 2 s closing.
    void FinishAndClose(UIQuestionnaireRandomized& screen) {
        // The post questionnaire is stored inside Finish itself. The time that follows covers the
        // result and the closing, 3 + 2 s with 0.1 s to spare.
        screen.Finish();
        runner.RunFor(5.1);
    }
    // Pages slide by moving their pivot, and one page step changes it by 1.
    static float PivotX(UIQuestion& page) {
        return static_cast<engine::RectTransform&>(page.Owner().GetTransform()).Pivot().x;
    }
    std::vector<std::string> PageTexts(UIQuestionnaireRandomized& screen) {
        std::vector<std::string> texts;
        for (const auto& page : screen.QuestionUIs()) texts.push_back(page->question());
        return texts;
    }
};

TEST_F(QuestionnaireScreenTest, PreAndPostAskTheirCataloguesOfOneDrawAndOneRecordHoldsBothAnswers) {
    ThreeCatalogues();
    ApplicationController::mainSceneName = "Chapter1";
    UIQuestionnaireRandomized& screen = Screen();
    EXPECT_EQ(screen.CurrentGroup(), QuestionnaireGroup::None);
    // The questions are drawn when the screen starts, before an event arrives, which is why both
    // questionnaires can share the draw.
    EXPECT_EQ(screen.SelectedQuestionSet().at(1).identifier, "q1_0");

    Open(GameEvent::PreQuestionnaire);
    EXPECT_TRUE(Shown(screen, "Canvas"));
    EXPECT_EQ(screen.CurrentGroup(), QuestionnaireGroup::Pre);
    EXPECT_EQ(PageTexts(screen), (std::vector<std::string>{"Who helps?", "Your age?"}));
    // The total counts the pages of this questionnaire, so three catalogues give 2 here.
    EXPECT_EQ(Text(screen, "Canvas/Progress"), "1 / 2");
    ChoiceNamed(Page(screen, 0), "Nobody").SetIsOn(true);
    screen.NextQuestion();
    // Paging takes 3 s of result and 1 s of slide. The extra 0.1 s makes sure the routine has
    // ended before the next page is used.
    runner.RunFor(4.1);
    // Both kinds of quote are in the answer to show that it comes back from the database
    // unchanged.
    Input(Page(screen, 1)).SetText("It's \"14\"");
    FinishAndClose(screen);
    EXPECT_FALSE(Shown(screen, "Canvas"));
    EXPECT_EQ(screen.CurrentGroup(), QuestionnaireGroup::None);
    EXPECT_EQ(Count(GameEvent::ClosedPreQuestionnaire), 1);
    EXPECT_EQ(StoredRows(), Rows{}) << "the pre answers wait for the post questionnaire";
    EXPECT_FALSE(screen.submitted);

    Open(GameEvent::PostQuestionnaire);
    EXPECT_EQ(PageTexts(screen), (std::vector<std::string>{"Who helps?", "Was it fun?"}));
    EXPECT_FALSE(Page(screen, 0).IsCompleted()) << "the post questionnaire starts unanswered";
    ChoiceNamed(Page(screen, 0), "Mum").SetIsOn(true);
    screen.NextQuestion();
    runner.RunFor(4.1);
    ChoiceNamed(Page(screen, 1), "Yes").SetIsOn(true);
    FinishAndClose(screen);

    EXPECT_TRUE(screen.submitted);
    EXPECT_EQ(Count(GameEvent::ClosedPostQuestionnaire), 1);
    // A question asked twice ends in one row with both answers, and a question asked once has an
    // empty string for the other. The rows follow the order of the catalogues.
    EXPECT_EQ(StoredRows(), (Rows{{"Who helps?", "Nobody", "Mum"}, {"Your age?", "It's \"14\"", ""}, {"Was it fun?", "", "Yes"}}));
    const std::vector<const QuestionDAO*> records = screen.QuestionData();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->chapter, "Chapter1");
}

TEST_F(QuestionnaireScreenTest, PreQuestionnaireDoneComesOnceWhenTheFirstPreHasClosedAndNotInAContinuedGame) {
    set.questionCatelogs = {Catalogue(BOTH, {FreeText("Your age?")})};
    UIQuestionnaireRandomized& screen = Screen();
    std::vector<std::string> heard;  // what came, and whether the questionnaire was still shown
    GameManager::OnGameEvent.AddListener(*listeners, [&](GameEvent gameEvent) {
        if (gameEvent == GameEvent::ClosedPreQuestionnaire || gameEvent == GameEvent::PreQuestionnaireDone) {
            // Looks up the current instance instead of capturing screen, because that screen is
            // destroyed further down while this listener still hears events.
            const UIQuestionnaireRandomized* live = UIQuestionnaireRandomized::Instance.Get();
            // If an event came while the canvas was still visible, its entry would end in " over
            // it" and the comparison below would fail.
            heard.push_back(engine::EnumName(gameEvent) + (live && live->Owner().Find("Canvas")->ActiveInHierarchy() ? " over it" : ""));
        }
    });
    for (int round = 1; round <= 2; ++round) {
        Open(GameEvent::PreQuestionnaire);
        Input(Page(screen, 0)).SetText("13");
        FinishAndClose(screen);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"ClosedPreQuestionnaire", "PreQuestionnaireDone", "ClosedPreQuestionnaire"}))
        << "once, after the first close, with the questionnaire gone";

    // A game continued after its pre questionnaire does not hear it again; one continued before it does.
    for (const bool wasPreAnswered : {true, false}) {
        // The old screen must be gone before the next one starts, otherwise the new one would be
        // taken for a copy and removed. The step lets the destruction take effect.
        engine::Destroy(UIQuestionnaireRandomized::Instance->Owner());
        runner.Step();
        UIQuestionnaireRandomized& continued = Screen("Continued");
        continued.Restore({continued.SelectedQuestionSet().at(0).identifier}, wasPreAnswered, {});
        // The count runs on over the whole test, so the difference shows what this game alone
        // raised.
        const int before = Count(GameEvent::PreQuestionnaireDone);
        Open(GameEvent::PreQuestionnaire);
        Input(Page(continued, 0)).SetText("14");
        FinishAndClose(continued);
        EXPECT_EQ(Count(GameEvent::PreQuestionnaireDone) - before, wasPreAnswered ? 0 : 1) << "pre answered: " << wasPreAnswered;
    }
}

TEST_F(QuestionnaireScreenTest, PagingWaitsForAnAnswerShowsTheResultThenSlidesOnRealTime) {
    ThreeChoicePages();
    UIQuestionnaireRandomized& screen = Screen();
    Open(GameEvent::PreQuestionnaire);
    // Game time stands still from here on, so the result delay and the slide can finish only if
    // they run on real time.
    engine::Time::SetTimeScale(0);
    EXPECT_TRUE(Shown(screen, "Canvas/Previous")) << "as authored";
    EXPECT_TRUE(Shown(screen, "Canvas/Next")) << "a later page exists";
    EXPECT_FALSE(Shown(screen, "Canvas/Finish"));

    screen.NextQuestion();
    EXPECT_FALSE(screen.RoutineRunning()) << "next on an unanswered page does nothing";
    EXPECT_FALSE(Page(screen, 0).hasBeenShown());
    UIQuestion& first = Page(screen, 0);
    ChoiceNamed(first, "wrong").SetIsOn(true);
    EXPECT_TRUE(Shown(screen, "Canvas/Next"));
    // Measured instead of assumed, so the later checks compare distances and do not depend on
    // where the pages start.
    const float startPivot = PivotX(first);

    screen.NextQuestion();
    EXPECT_FALSE(Shown(screen, "Canvas/Next"));
    // The right answer turns green although it was not picked, and the picked wrong answer turns
    // red.
    EXPECT_EQ(ChoiceNamed(first, "right").Checkmark()->Color(), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(ChoiceNamed(first, "wrong").Checkmark()->Color(), engine::Color(1, 0, 0, 1));
    EXPECT_FALSE(ChoiceNamed(first, "right").Interactable()) << "the answered page is locked";
    runner.RunFor(2.9);
    EXPECT_FLOAT_EQ(PivotX(first), startPivot) << "3 s of the result first";
    EXPECT_EQ(Text(screen, "Canvas/Progress"), "1 / 3");
    // Now 3.5 s after the press, which is 0.5 s into the 1 s slide. The linear curve puts the
    // pages near 0.5, and the bounds of 0.3 and 0.7 leave room for the frame step.
    runner.RunFor(0.6);
    const float midway = PivotX(Page(screen, 2)) - startPivot;
    EXPECT_GT(midway, 0.3f) << "every page slides together";
    EXPECT_LT(midway, 0.7f);
    // A press during the slide is dropped with a warning. The index of 1 checked below shows that
    // it did not skip a page.
    screen.NextQuestion();
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Warning, "a routine is already running"));
    runner.RunFor(0.6);
    EXPECT_FLOAT_EQ(PivotX(first), startPivot + 1);
    EXPECT_EQ(screen.DisplayingQuestionIndex(), 1);
    EXPECT_EQ(Text(screen, "Canvas/Progress"), "2 / 3");
    EXPECT_TRUE(Shown(screen, "Canvas/Next"));
    EXPECT_FALSE(Page(screen, 1).hasBeenShown());
}

TEST_F(QuestionnaireScreenTest, ClearingAFreeTextAnswerHidesTheButtonsAndASinglePageFinishesEmpty) {
    set.questionCatelogs = {Catalogue(BOTH, {FreeText("Your age?")})};
    UIQuestionnaireRandomized& screen = Screen();
    Open(GameEvent::PostQuestionnaire);
    EXPECT_TRUE(Shown(screen, "Canvas/Finish")) << "the last page shows finish before any answer";
    Input(Page(screen, 0)).SetText("1");
    // Clearing a typed answer is treated differently from never having typed one: the untouched
    // page showed finish, the cleared page hides it.
    Input(Page(screen, 0)).SetText("");
    EXPECT_FALSE(Shown(screen, "Canvas/Finish"));
    Input(Page(screen, 0)).SetText("12");
    EXPECT_TRUE(Shown(screen, "Canvas/Finish"));
    Input(Page(screen, 0)).SetText("");
    // Called directly because the button is hidden at this point. An empty answer does not stop
    // the last page from finishing.
    screen.Finish();
    EXPECT_THROW(screen.Finish(), engine::InvalidOperationError) << "while closing";
    runner.RunFor(5.1);
    // The pre answer is empty because no pre questionnaire was opened in this test.
    EXPECT_EQ(StoredRows(), (Rows{{"Your age?", "", ""}}));
}

TEST_F(QuestionnaireScreenTest, ASecondOpeningWithinTwoSecondsIsDroppedALaterOneStartsAfresh) {
    ThreeChoicePages();
    UIQuestionnaireRandomized& screen = Screen();
    Raise(GameEvent::PreQuestionnaire);
    ChoiceNamed(Page(screen, 0), "right").SetIsOn(true);
    // Still inside the 2 s opening, so the next event is refused. The answer given above shows
    // whether the pages were left alone.
    runner.RunFor(1.9);
    Raise(GameEvent::PreQuestionnaire);
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Warning, "Pre Questionnaire already running. Cancelling new Event."));
    EXPECT_TRUE(Page(screen, 0).IsCompleted()) << "the dropped event changed nothing";

    runner.RunFor(0.2);
    // A Ref turns false when its object is destroyed, so it can be tested after the rebuild, where
    // a plain reference would dangle.
    const engine::Ref<UIQuestion> before = screen.QuestionUIs().at(0);
    Raise(GameEvent::PreQuestionnaire);
    runner.Step();
    EXPECT_FALSE(before) << "the pages are built again";
    EXPECT_EQ(screen.QuestionUIs().size(), 3u);
    EXPECT_FALSE(Page(screen, 0).IsCompleted()) << "unsaved choices are gone";
    EXPECT_EQ(Text(screen, "Canvas/Progress"), "1 / 3");
}

TEST_F(QuestionnaireScreenTest, AFailedStoreKeepsTheAnswersAndOffersFinishAgain) {
    set.questionCatelogs = {Catalogue(BOTH, {FreeText("Your age?")})};
    UIQuestionnaireRandomized& screen = Screen();
    // The working copy that the game writes to, as opposed to the prepared database in the content
    // folder.
    const std::filesystem::path working = runner.Platform().AppDataPath() / "pellaro.sqlite";
    Open(GameEvent::PreQuestionnaire);
    Input(Page(screen, 0)).SetText("13");
    FinishAndClose(screen);
    Open(GameEvent::PostQuestionnaire);
    Input(Page(screen, 0)).SetText("14");
    std::filesystem::remove(working);  // an empty database without the questions table opens in its place

    // The store is tried within this call, so the failure can be checked without running a frame.
    screen.Finish();
    EXPECT_FALSE(screen.submitted);
    EXPECT_FALSE(screen.RoutineRunning()) << "the screen stays open";
    EXPECT_TRUE(Shown(screen, "Canvas/Finish"));
    EXPECT_TRUE(Shown(screen, "Canvas/Message"));
    EXPECT_EQ(Text(screen, "Canvas/Message"), "Your answers could not be saved. Press finish to try again.");
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Error, "could not be stored"));
    // The records must survive the failure with both answers, since the second finish stores them
    // without the player answering again.
    ASSERT_EQ(screen.QuestionData().size(), 1u);
    EXPECT_EQ(screen.QuestionData()[0]->preAnswer, "13");
    EXPECT_EQ(screen.QuestionData()[0]->postAnswer, "14");

    // Overwriting is needed because the failed attempt left an empty database file at this path.
    std::filesystem::copy_file(std::filesystem::path(CROSSWAY_CONTENT_DIR) / "pellaro.sqlite", working,
                               std::filesystem::copy_options::overwrite_existing);
    screen.Finish();
    EXPECT_TRUE(screen.submitted);
    runner.RunFor(5.1);
    EXPECT_EQ(StoredRows(), (Rows{{"Your age?", "13", "14"}}));
    EXPECT_FALSE(Shown(screen, "Canvas"));
}

TEST_F(QuestionnaireScreenTest, EveryEventIsIgnoredOnceThePostQuestionnaireIsStored) {
    set.questionCatelogs = {Catalogue(BOTH, {FreeText("Your age?")})};
    UIQuestionnaireRandomized& screen = Screen();
    Open(GameEvent::PostQuestionnaire);
    Input(Page(screen, 0)).SetText("14");
    FinishAndClose(screen);
    ASSERT_TRUE(screen.submitted);

    // With no requirements in the set, a map opening would normally raise the post questionnaire
    // after 1 s. Each wait of 1.5 s is long enough to catch that.
    for (GameEvent later : {GameEvent::PreQuestionnaire, GameEvent::PostQuestionnaire, GameEvent::MapOpened}) {
        Raise(later);
        runner.RunFor(1.5);
        EXPECT_FALSE(Shown(screen, "Canvas")) << engine::EnumName(later);
        EXPECT_EQ(screen.CurrentGroup(), QuestionnaireGroup::None) << engine::EnumName(later);
    }
    // One comes from Open and one from the loop. A third would mean that the requirement check
    // still ran.
    EXPECT_EQ(Count(GameEvent::PostQuestionnaire), 2) << "the map opening raised nothing";
    EXPECT_EQ(StoredRows().size(), 1u);
}

TEST_F(QuestionnaireScreenTest, StartingFreshClearsTheRequirementsAndACopyGoes) {
    set.questionCatelogs = {Catalogue(BOTH, {FreeText("Q")})};
    // Made as completed on purpose, so that the check after the start proves the flag was cleared.
    QuestionnaireRequirement& done = Requirement(GenderSpec::Both, true);
    UIQuestionnaireRandomized& screen = Screen();
    EXPECT_FALSE(done.hasBeenCompleted) << "completion counts per run";
    EXPECT_EQ(UIQuestionnaireRandomized::Instance.Get(), &screen);
    EXPECT_EQ(&screen.Owner().GetScene(), &runner.GetWorld().PersistentScene());

    // The copy is held by Ref and not started yet, because it is destroyed in the frame that
    // follows and the test has to see it go.
    const engine::Ref<UIQuestionnaireRandomized> copy(&Screen("Copy", false));
    runner.Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(UIQuestionnaireRandomized::Instance.Get(), &screen);
}

TEST_F(QuestionnaireScreenTest, AScreenWithAnEmptyCatalogueNeverListens) {
    set.questionCatelogs = {Catalogue(BOTH, {})};
    UIQuestionnaireRandomized& screen = Screen();
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Error, "Catelog, element 0, is missing questions."));
    // A screen that fails its check at the start does not register itself as the instance, and the
    // event below leaves its canvas hidden.
    EXPECT_FALSE(UIQuestionnaireRandomized::Instance);
    Open(GameEvent::PreQuestionnaire);
    EXPECT_FALSE(Shown(screen, "Canvas"));
}

struct RequirementCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores, as GoogleTest requires.
    const char* name;
    Sex player;
    std::vector<std::pair<GenderSpec, bool>> requirements;  // gender, completed
    // Whether the map opening is expected to start the post questionnaire.
    bool postQuestionnaire;
};

class RequirementCheckTest : public QuestionnaireScreenTest, public ::testing::WithParamInterface<RequirementCase> {};

TEST_P(RequirementCheckTest, AMapOpeningStartsThePostQuestionnaireOnceTheRequirementsOfThePlayersSexAreDone) {
    const RequirementCase& row = GetParam();
    set.questionCatelogs = {Catalogue(BOTH, {FreeText("Q")})};
    for (const auto& [gender, completed] : row.requirements) Requirement(gender, false);
    UIQuestionnaireRandomized& screen = Screen();
    // The flags are set after the screen has started, because starting clears them. The index
    // works because Requirement added them to the set in row order.
    for (size_t i = 0; i < row.requirements.size(); ++i) set.requirements[i]->hasBeenCompleted = row.requirements[i].second;
    MainCharacterController::Gender = row.player;

    Raise(GameEvent::MapOpened);
    runner.RunFor(0.9);
    EXPECT_EQ(Count(GameEvent::PostQuestionnaire), 0) << "not before 1 s";
    runner.RunFor(0.2);
    EXPECT_EQ(Count(GameEvent::PostQuestionnaire), row.postQuestionnaire ? 1 : 0);
    // The check raises an event, and the same screen answers it by opening, so the group changes
    // together with the count.
    EXPECT_EQ(screen.CurrentGroup(), row.postQuestionnaire ? QuestionnaireGroup::Post : QuestionnaireGroup::None);
}

// A requirement counts if it is for both or for the player's own sex. In MaleIgnoresFemale the
// unfinished female one is passed over and the other two are done, so the questionnaire starts. In
// OtherOnlyBoth none of the requirements counts, which gives the same result as having none.
INSTANTIATE_TEST_SUITE_P(
    BySex, RequirementCheckTest,
    ::testing::Values(
        RequirementCase{"NoRequirements", Sex::Male, {}, true},
        RequirementCase{"MaleIgnoresFemale", Sex::Male, {{GenderSpec::Both, true}, {GenderSpec::Male, true}, {GenderSpec::Female, false}}, true},
        RequirementCase{"MaleWaitsForMale", Sex::Male, {{GenderSpec::Both, true}, {GenderSpec::Male, false}}, false},
        RequirementCase{"FemaleWaitsForFemale", Sex::Female, {{GenderSpec::Male, true}, {GenderSpec::Female, false}}, false},
        RequirementCase{"FemaleIgnoresMale", Sex::Female, {{GenderSpec::Male, false}, {GenderSpec::Female, true}}, true},
        RequirementCase{"OtherOnlyBoth", Sex::Other, {{GenderSpec::Male, false}, {GenderSpec::Female, false}}, true},
        RequirementCase{"OtherWaitsForBoth", Sex::Other, {{GenderSpec::Both, false}}, false}),
    [](const ::testing::TestParamInfo<RequirementCase>& info) { return std::string(info.param.name); });

TEST_F(QuestionnaireScreenTest, TheRequirementCheckWaitsOnGameTime) {
    set.questionCatelogs = {Catalogue(BOTH, {FreeText("Q")})};
    Screen();
    Raise(GameEvent::MapOpened);
    // Stopped after the event, so the 1 s wait has begun but cannot advance. Two real seconds then
    // change nothing, and 1.1 s at normal speed completes it. The page slides, by contrast, run on
    // real time.
    engine::Time::SetTimeScale(0);
    runner.RunFor(2);
    EXPECT_EQ(Count(GameEvent::PostQuestionnaire), 0);
    engine::Time::SetTimeScale(1);
    runner.RunFor(1.1);
    EXPECT_EQ(Count(GameEvent::PostQuestionnaire), 1);
}

}  // namespace
}  // namespace researchtest
