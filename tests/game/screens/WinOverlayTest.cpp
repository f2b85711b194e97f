/*
 * Drives the overlay shown when a game value reaches 100 or 0, and follows it to the choice the
 * player makes. SetValue puts a value near a bound and UpdateGameValue pushes it over; the overlay
 * then pauses game time, fills its icon, shows and speaks a line, and offers its buttons. Because
 * the game clock stands still meanwhile, the tests measure on the runner's real time. Continue
 * resumes the same game, while a new chapter leads to a new game, after the post questionnaire if
 * one is still due. The new-game tests must call AddApplication before they press the button.
 */
#include "tests/game/screens/QuizWinRig.h"

#include "engine/particles/ParticleSystem.h"
#include "tests/game/research/QuestionnaireRig.h"

namespace quizwintest {
namespace {

// Reads the overlay through object paths under Win/Panel, as a player would see it, and adds the
// larger pieces that only the new chapter tests need.
class WinOverlayTest : public QuizWinTest {
protected:
    bool Shown(const char* button) const { return Find(std::string("Win/Panel/") + button).ActiveSelf(); }
    engine::Image& Icon() const { return *Find("Win/Panel/Icon").GetComponent<engine::Image>(); }
    // Compares with the overlay's own limit for a full icon, so the tests and the overlay agree on
    // when the fill is over.
    bool Filled() const { return Icon().FillAmount() >= UIWin::FILLED; }
    // Null when the object or its particle system is absent. That is an expected answer, not an
    // error: a loss has no confetti.
    engine::ParticleSystem* Confetti() const {
        engine::SceneObject* object = canvas->Find("Win/Panel/Confetti");
        return object ? object->GetComponent<engine::ParticleSystem>() : nullptr;
    }
    // Runs until the overlay offers its buttons; false after 10 s of real time.
    bool RunUntilChoice() {
        // Watches the Chapter button because a win and a loss both offer it; Continue appears only
        // after a win.
        return runner.RunUntil([this] { return Shown("Chapter"); }, 10);
    }
    // Family from 10 to 0: the overlay offers only the new chapter.
    void LoseFamily() {
        SetValue(GameValueType::Family, 10);
        GameManager::UpdateGameValue(-10, GameValueType::Family);
        // A fatal assertion in a helper leaves only the helper. If the choice never appears, the
        // failure is recorded but the calling test goes on to its next line.
        ASSERT_TRUE(RunUntilChoice());
    }
    // The application controller a new game needs; returns its loading screen.
    engine::SceneObject& AddApplication() {
        engine::SceneManager::SetPack(pack.get());
        engine::SceneObject& app = runner.CreateObject("App");
        // Inactive while the references are filled in, so the controller has its loading screen
        // and slider by the time it is activated.
        app.SetActive(false);
        ApplicationController& controller = app.AddComponent<ApplicationController>();
        engine::SceneObject& loading = runner.CreateObject("Loading", &app);
        // Starts hidden, so that a test can read its active state as the sign that a new game is
        // loading, and its hiding again as the sign that loading is over.
        loading.SetActive(false);
        controller.loadingScreen.Reset(&loading);
        controller.LoadingSlider.Reset(&runner.CreateObject("Bar", &loading).AddComponent<engine::Image>());
        app.SetActive(true);
        runner.Step();
        return loading;
    }
    // A started questionnaire screen asking one question before and after play, storing in the
    // build's prepared database.
    UIQuestionnaireRandomized& AddQuestionnaire() {
        runner.Platform().SetAssetsPath(CROSSWAY_CONTENT_DIR);
        questionnaireSet.SetIdentity("research/questionnaire", "CatelogQuestionnaireSet");
        // The single question belongs to the catalogue for both groups, so the post questionnaire
        // has something to ask.
        questionnaireSet.questionCatelogs = {researchtest::Catalogue(
            researchtest::BOTH, {researchtest::MultipleChoice("Who helps?", {{"Mum", true}, {"Nobody", false}})})};
        engine::SceneObject& root = runner.CreateObject("Questionnaire");
        // The screen is assembled on an inactive object and gets its question set and template
        // through Author before it is activated. The step after that lets it start, so callers
        // receive a screen ready for use.
        root.SetActive(false);
        root.ReplaceTransform<engine::RectTransform>().SetSizeDelta({1280, 720});
        UIQuestionnaireRandomized& screen = root.AddComponent<UIQuestionnaireRandomized>();
        engine::SceneObject& panel = RectChild("Canvas", root);
        RectChild("Holder", panel);
        RectChild("Progress", panel).AddComponent<engine::Text>();
        RectChild("Message", panel).AddComponent<engine::Text>();
        for (const char* button : {"Finish", "Next", "Previous"}) RectChild(button, panel).AddComponent<engine::Button>();
        panel.SetActive(false);
        UIQuestionnaireAccess::Author(screen, questionnaireSet, engine::TemplateRef("ui/question", &questionTemplate), root);
        root.SetActive(true);
        runner.Step();
        return screen;
    }
    engine::SceneObject& RectChild(const char* name, engine::SceneObject& parent) {
        engine::SceneObject& object = runner.CreateObject(name, &parent);
        // Replaces the transform before the caller adds a text or button, so the component finds a
        // RectTransform on its object.
        object.ReplaceTransform<engine::RectTransform>();
        return object;
    }

    // The set and the template are members, not locals of AddQuestionnaire, so they outlast the
    // helper that hands them to the screen.
    CatelogQuestionnaireSet questionnaireSet;
    engine::SceneTemplate questionTemplate{"ui/question", "templates/ui/question.json",
                                           researchtest::QuestionTemplateContent()};
};

// Only a change whose requested value is exactly 100 or 0 starts the overlay.
TEST_F(WinOverlayTest, StartsOnlyForAChangeEndingAtExactlyAHundredOrZero) {
    struct Case {
        GameValueType type;
        int start;
        int change;
        // Empty when the change must not start the overlay; the checks below derive the expected
        // time scale and panel state from that.
        std::string condition;
    };
    // The near misses pass the bound instead of landing on it: 95 + 10 asks for 105 and 5 - 10
    // asks for -5, and neither starts anything, while 90 + 10 and 5 - 5 do.
    const Case cases[] = {
        {GameValueType::Education, 90, 10, "won"}, {GameValueType::Friends, 95, 10, ""},
        {GameValueType::Family, 10, -10, "lost"},  {GameValueType::Family, 5, -10, ""},
        {GameValueType::Friends, 50, 5, ""},       {GameValueType::Friends, 5, -5, "lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.type) + " " + std::to_string(c.start) + " by " + std::to_string(c.change));
        Restart();  // a value that reached a bound never changes again
        SetValue(c.type, c.start);
        GameManager::UpdateGameValue(c.change, c.type);
        EXPECT_EQ(win->condition, c.condition);
        EXPECT_EQ(engine::Time::TimeScale(), c.condition.empty() ? 1.0f : 0.0f);
        runner.Step(2);
        EXPECT_EQ(Find("Win/Panel").ActiveSelf(), !c.condition.empty());
        // The time scale is global and a started overlay leaves it at 0, which would fail the next
        // case that expects an undisturbed 1.
        engine::Time::SetTimeScale(1);
    }
}

TEST_F(WinOverlayTest, AWinPausesFillsOnRealTimeCelebratesSpeaksThenOffersBothChoices) {
    Begin();
    ASSERT_NE(Confetti(), nullptr);
    SetValue(GameValueType::Education, 90);
    GameManager::UpdateGameValue(10, GameValueType::Education);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(TextAt("Win/Panel/Header").GetText(), "You Won!");
    EXPECT_EQ(Icon().Color(), engine::Color::green);
    ASSERT_NE(Icon().GetSprite(), nullptr);
    EXPECT_EQ(Icon().GetSprite()->Name(), "art/education.png");
    EXPECT_FALSE(Shown("Continue"));
    EXPECT_FALSE(Shown("Chapter"));

    runner.Step(2);  // the animator shows the overlay, then the confetti's first burst
    ASSERT_TRUE(Find("Win/Panel").ActiveSelf()) << "the animator shows the overlay";
    // Taken after the first burst, as the measure for the restart that follows the fill.
    const int confettiBefore = Confetti()->ParticleCount();
    EXPECT_GT(confettiBefore, 0);
    const double gameTime = engine::Time::GameTime();
    const double filling = runner.RealTime();
    ASSERT_TRUE(runner.RunUntil([this] { return Filled(); }, 5)) << "the fill runs on real time while paused";
    EXPECT_NEAR(runner.RealTime() - filling, FILL_SECONDS, 0.1);
    runner.Step();
    EXPECT_EQ(Voices(*fireworks), 1);
    // Exactly twice the count means the second burst was as large as the first and that the first
    // one's particles were all still there.
    EXPECT_EQ(Confetti()->ParticleCount(), 2 * confettiBefore) << "restarted: its burst fires again";
    EXPECT_EQ(TextAt("Win/Panel/Description").GetText(), "Education line");
    EXPECT_EQ(speaking->Clip()->Name(), "audio/education.wav");
    EXPECT_TRUE(speaking->IsPlaying());

    // The line's length passes on the real clock although game time stands still.
    const double speaking = runner.RealTime();
    // From its declaration above, speaking is the start time and hides the fixture's audio source
    // of the same name. Running to 0.2 s before the line's end shows that the buttons wait for the
    // line; the 0.1 s tolerance below then pins their arrival.
    runner.RunFor(LINE_SECONDS - 0.2);
    EXPECT_FALSE(Shown("Chapter"));
    ASSERT_TRUE(RunUntilChoice());
    EXPECT_NEAR(runner.RealTime() - speaking, LINE_SECONDS, 0.1);
    EXPECT_TRUE(Shown("Continue"));
    // Exact equality is right here: with a time scale of 0 no frame adds anything to the game
    // time.
    EXPECT_EQ(engine::Time::GameTime(), gameTime) << "the game stayed paused";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST_F(WinOverlayTest, ALossShowsOnlyTheChapterChoiceBesideTheGameOverScreen) {
    Begin();
    SetValue(GameValueType::Family, 10);
    GameManager::UpdateGameValue(-10, GameValueType::Family);
    CanvasController::ShowGameOver(GameValueType::Family, false);  // as the choice handling does
    EXPECT_EQ(TextAt("Win/Panel/Header").GetText(), "You Lost");
    EXPECT_EQ(Icon().Color(), engine::Color::red);
    // The icon still belongs to the value that was lost, although the text below it is the same
    // for every loss.
    EXPECT_EQ(Icon().GetSprite()->Name(), "art/family.png");
    ASSERT_TRUE(RunUntilChoice());
    EXPECT_EQ(Confetti(), nullptr) << "no confetti for a loss";
    EXPECT_EQ(Voices(*fireworks), 0);
    EXPECT_EQ(TextAt("Win/Panel/Description").GetText(), "Lost line") << "the loss line, whatever the value";
    EXPECT_FALSE(Shown("Continue"));
    // The overlay has run its whole course by now, so these two checks show that it neither closed
    // the game over screen nor took its place as the open window.
    EXPECT_TRUE(end->IsOpen());
    EXPECT_EQ(CanvasController::Instance->WindowOpened.Get(), end);
}

TEST_F(WinOverlayTest, AMissingRecordingShowsTheChoicesAsSoonAsTheIconIsFilled) {
    Begin();
    SetValue(GameValueType::Friends, 99);
    GameManager::UpdateGameValue(1, GameValueType::Friends);
    ASSERT_TRUE(runner.RunUntil([this] { return Filled(); }, 5));
    // Two frames are far too short for a spoken line, so the buttons can only be there if no line
    // length was waited for. The text is shown all the same.
    runner.Step(2);
    EXPECT_TRUE(Shown("Chapter"));
    EXPECT_TRUE(Shown("Continue"));
    EXPECT_EQ(TextAt("Win/Panel/Description").GetText(), "Friends line");
}

TEST_F(WinOverlayTest, ContinueResumesTheGameAndTheOverlayCanComeBackForAnotherValue) {
    Begin();
    SetValue(GameValueType::Friends, 99);
    GameManager::UpdateGameValue(1, GameValueType::Friends);
    ASSERT_TRUE(RunUntilChoice());
    ButtonAt("Win/Panel/Continue").Press();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Shown("Continue")) << "pressed once";
    ASSERT_EQ(runner.Analytics().Count("won/lose"), 1);
    const auto& sent = runner.Analytics().Last();
    // std::get throws if the parameter holds another type, so these lines check that both values
    // are sent as strings as well as what they say.
    EXPECT_EQ(std::get<std::string>(sent.parameters.at("condition")), "won");
    EXPECT_EQ(std::get<std::string>(sent.parameters.at("button_choice")), "Continue Game");
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Info, "(Analytics) won/lose: <i>Ok</i>"));
    // Read after the press, so the growth checked below can only come from the resumed game.
    const double gameTime = engine::Time::GameTime();
    runner.Step(3);
    EXPECT_FALSE(Find("Win/Panel").ActiveSelf()) << "the overlay leaves";
    EXPECT_GT(engine::Time::GameTime(), gameTime);
    EXPECT_EQ(Value(GameValueType::Friends), 100);
    GameManager::UpdateGameValue(5, GameValueType::Friends);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "a value at a bound no longer changes";

    // Friends is stuck at 100, so another value has to bring the overlay back. The condition must
    // change from won to lost, which shows that nothing is left over from the first showing.
    SetValue(GameValueType::Family, 5);
    GameManager::UpdateGameValue(-5, GameValueType::Family);
    EXPECT_EQ(win->condition, "lost");
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST_F(WinOverlayTest, ANewChapterWithoutAQuestionnaireScreenStartsANewGameAtOnce) {
    Begin();
    engine::SceneObject& loading = AddApplication();
    // Stored only so that its removal can be seen: a new game must not keep the previous user's
    // id.
    runner.Platform().Prefs().SetString("userId", "user-1");

    LoseFamily();
    ButtonAt("Win/Panel/Chapter").Press();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    const auto& sent = runner.Analytics().Last();
    EXPECT_EQ(sent.name, "won/lose");
    EXPECT_EQ(std::get<std::string>(sent.parameters.at("condition")), "lost");
    EXPECT_EQ(std::get<std::string>(sent.parameters.at("button_choice")), "Select New Chapter");
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Info, "No questionnaire screen in the game"));
    // Checked without a frame in between, so the press itself has to start the new game. This is
    // what sets it apart from the questionnaire path.
    EXPECT_TRUE(loading.ActiveSelf()) << "the new game loads behind the loading screen";
    EXPECT_FALSE(runner.Platform().Prefs().HasKey("userId"));
    EXPECT_FALSE(Shown("Chapter")) << "a second press cannot start a second new game";
    ASSERT_TRUE(runner.RunUntil([&] { return !loading.ActiveSelf(); }, 5));
    EXPECT_EQ(engine::SceneManager::Instance().ActiveSceneName(), "Intro");
    EXPECT_FALSE(GameManager::Instance) << "the old game is gone";
}

// The post questionnaire runs over the paused game, raised once; the new game starts once it is
// submitted.
TEST_F(WinOverlayTest, ANewChapterRunsThePostQuestionnaireFirstThenStartsANewGame) {
    Begin();
    engine::SceneObject& loading = AddApplication();
    UIQuestionnaireRandomized& screen = AddQuestionnaire();

    LoseFamily();
    ButtonAt("Win/Panel/Chapter").Press();
    runner.Step();
    EXPECT_EQ(screen.CurrentGroup(), QuestionnaireGroup::Post);
    // Three seconds of real time over a paused game give the event many frames in which it could
    // be raised again.
    runner.RunFor(3);
    EXPECT_EQ(Count(GameEvent::PostQuestionnaire), 1) << "raised once while it is open";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the game waits under the questionnaire";
    EXPECT_FALSE(loading.ActiveSelf());
    ASSERT_EQ(screen.QuestionUIs().size(), 1u);
    // Answers the only question before Finish, as a player would. The loading screen was still
    // hidden until here, so its appearance after the next step follows from the submission.
    researchtest::QuestionnaireRig::ChoiceNamed(*screen.QuestionUIs()[0], "Mum").SetIsOn(true);
    screen.Finish();
    runner.Step();
    EXPECT_TRUE(loading.ActiveSelf()) << "the new game starts once the answers are stored";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    ASSERT_TRUE(runner.RunUntil([&] { return !loading.ActiveSelf(); }, 5));
    EXPECT_EQ(engine::SceneManager::Instance().ActiveSceneName(), "Intro");
    EXPECT_FALSE(UIQuestionnaireRandomized::Instance) << "the next game draws a new selection";
}

TEST_F(WinOverlayTest, ANewChapterAfterThePostQuestionnaireWasSubmittedStartsANewGameAtOnce) {
    Begin();
    engine::SceneObject& loading = AddApplication();
    // Marks the screen as submitted by hand, in place of a full run. The screen exists, unlike in
    // the test without one, so it is this flag that lets the press skip the questionnaire and
    // start the new game with no frame in between.
    AddQuestionnaire().submitted = true;

    LoseFamily();
    ButtonAt("Win/Panel/Chapter").Press();
    EXPECT_EQ(Count(GameEvent::PostQuestionnaire), 0);
    EXPECT_TRUE(loading.ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace quizwintest
