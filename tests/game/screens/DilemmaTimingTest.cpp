// The dilemma screen over time: the description speech 0.3 s in (later while the info window is
// open) in the asker's voice, the options popping in 4 s in over 0.3 to 1.2 s each, on game time,
// and an option lighting up and reading its answer out while the drag card is on its side.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/math/Random.h"
#include "game/screens/DilemmaSelectionDrag.h"
#include "tests/game/screens/DilemmaTestSupport.h"

namespace dilemmatest {
namespace {

// When each option started to grow and when it was fully shown, seconds after the opening.
struct PopIn {
    // Index 0 is the left option and 1 the right; -1 means the moment has not been seen.
    double growing[2] = {-1, -1};
    double shown[2] = {-1, -1};
    bool sawHalfway[2] = {false, false};
};

class OptionsTest : public DilemmaScreenTest {
protected:
    // Steps frame by frame and notes the first time each state is seen, counted in game time from
    // the call, so a reading can be up to a frame late. The loop also ends on game time: called
    // with the time scale at 0 it would not return.
    PopIn Watch(double seconds) {
        PopIn seen;
        const double opened = engine::Time::GameTime();
        const DilemmaChoiceUI* options[2] = {left, right};
        while (engine::Time::GameTime() - opened < seconds) {
            runner.Step();
            const double at = engine::Time::GameTime() - opened;
            for (int i = 0; i < 2; ++i) {
                const float scale = ScaleOf(*options[i]);
                if (seen.growing[i] < 0 && scale > 0) seen.growing[i] = at;
                // The band leaves out both ends, so an option that jumps from 0 to 1 in a single
                // frame does not set this.
                if (scale > 0.05f && scale < 0.95f) seen.sawHalfway[i] = true;
                if (seen.shown[i] < 0 && Shown(*options[i])) seen.shown[i] = at;
            }
        }
        return seen;
    }
};

TEST_F(OptionsTest, EachOptionStartsToGrowAt4sAndIsFullyShownBetween4point3And5point2sWhateverTheSpeech) {
    // The description speaks for 10 s; the options do not wait for it.
    engine::AudioClip& longLine = Clip("long.wav", 10);
    Dilemma& d = AddDilemma("long question", LocationType::School, AskingCharacter::TeacherMale);
    d.SetDilemmaDescriptionText(&Speech("long question", &longLine, &longLine));
    Begin();
    // Readings are taken once per frame, so the upper limits get one frame of slack, plus a little
    // for rounding.
    const double frame = runner.FrameDelta() + 1e-6;

    bool differentMoments = false;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        // Seeded before the opening, so the growth times drawn in each round are repeatable.
        engine::Random::InitState(seed);
        Open(d);
        // From the second round on, this also shows that reopening hides options the previous
        // round left at full size.
        EXPECT_FALSE(Shown(*left));
        EXPECT_FALSE(Shown(*right));
        EXPECT_EQ(ScaleOf(*left), 0.0f);
        EXPECT_FALSE(left->ScalesOnDilemmaDrag->Enabled()) << "hidden options are disabled";

        const PopIn seen = Watch(6.0);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "left" : "right");
            EXPECT_GE(seen.growing[i], 4.0);
            EXPECT_LE(seen.growing[i], 4.0 + frame);
            // A wait of 4 s plus 0.3 to 1.2 s of growth gives 4.3 to 5.2 s.
            EXPECT_GE(seen.shown[i], 4.3);
            EXPECT_LE(seen.shown[i], 5.2 + frame);
            EXPECT_TRUE(seen.sawHalfway[i]) << "the option grows, it does not jump";
        }
        // Two independent draws may come close by chance, so one round out of six with a gap of
        // more than a frame is enough.
        if (std::abs(seen.shown[0] - seen.shown[1]) > frame) differentMoments = true;
        // The 10 s line starts at 0.3 s and would end at 10.3 s, well past the 6 s watched.
        // Stopping it gives the next round a quiet start.
        EXPECT_TRUE(speaking->IsPlaying()) << "the description is still being read";
        speaking->Stop();
    }
    EXPECT_TRUE(differentMoments) << "the two options draw their durations independently";
}

TEST_F(OptionsTest, TheOptionsWaitOnGameTimeSoAPauseHoldsThemBack) {
    Dilemma& d = AddDilemma("paused");
    Begin();
    Open(d);
    runner.RunFor(1.0);
    engine::Time::SetTimeScale(0);
    // Eight seconds of frames, twice the usual wait, add nothing to game time; 1 of the 4 s had
    // passed before the pause.
    runner.RunFor(8.0);
    EXPECT_EQ(ScaleOf(*left), 0.0f);
    EXPECT_EQ(ScaleOf(*right), 0.0f);

    engine::Time::SetTimeScale(1);
    // Counted from the resume, so 3 s of waiting remain and the options are full by 3 + 1.2 = 4.2
    // s. The 0.02 allows for frame rounding.
    const PopIn seen = Watch(4.5);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(seen.growing[i], 3.0 - 0.02);
        EXPECT_LE(seen.shown[i], 3.0 + 1.2 + 0.02);
    }
}

TEST_F(OptionsTest, ClosingShrinksAnOptionAwayIn0point35sAndDisablesItsScaler) {
    Dilemma& d = AddDilemma("closing");
    Begin();
    Open(d);
    runner.RunFor(5.5);
    ASSERT_TRUE(Shown(*left));

    // CloseChoice returns a routine that the screen runs over the following frames. The checks at
    // 0.2 s and 0.4 s fall on either side of its 0.35 s.
    screen->StartRoutine(left->CloseChoice());
    runner.RunFor(0.2);
    EXPECT_GT(ScaleOf(*left), 0.0f);
    EXPECT_LT(ScaleOf(*left), 1.0f);
    EXPECT_TRUE(left->ScalesOnDilemmaDrag->Enabled());
    runner.RunFor(0.2);
    EXPECT_EQ(ScaleOf(*left), 0.0f);
    EXPECT_FALSE(left->ScalesOnDilemmaDrag->Enabled());
    EXPECT_TRUE(Shown(*right));
}

TEST_F(DilemmaScreenTest, TheDescriptionIsSpokenAt0point3sInTheAskersVoice) {
    engine::AudioClip& male = Clip("male.wav", 3);
    engine::AudioClip& female = Clip("female.wav", 3);
    // Mother and dad are paired with a player of the other sex, so picking the voice by the player
    // instead of the asker would play the wrong clip.
    struct Case {
        const char* name;
        AskingCharacter who;
        Sex player;
        engine::AudioClip* voice;
    };
    // Self speaks with the player's own sex.
    const Case cases[] = {
        {"mother", AskingCharacter::Mother, Sex::Male, &female},
        {"dad", AskingCharacter::Dad, Sex::Female, &male},
        {"self, a girl", AskingCharacter::Self, Sex::Female, &female},
        {"self, a boy", AskingCharacter::Self, Sex::Male, &male},
    };
    // All four are made ahead of Begin, so that the manager's pool holds them; the pointers stay
    // good because the dilemmas sit in a deque.
    std::vector<Dilemma*> made;
    for (const Case& c : cases) {
        Dilemma& d = AddDilemma(c.name, LocationType::Home, c.who);
        d.SetDilemmaDescriptionText(&Speech(c.name, &male, &female));
        made.push_back(&d);
    }
    Begin();

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        MainCharacterController::Gender = cases[i].player;
        speaking->Stop();
        Open(*made[i]);
        // 0.28 s is just short of the 0.3 s delay and 0.32 s just past it.
        runner.RunFor(0.28);
        EXPECT_FALSE(speaking->IsPlaying());
        runner.RunFor(0.04);
        EXPECT_TRUE(speaking->IsPlaying());
        EXPECT_EQ(speaking->Clip(), cases[i].voice);
        EXPECT_EQ(speaking->Volume(), 1.0f);
        runner.RunFor(4.0);
    }
}

TEST_F(DilemmaScreenTest, TheDescriptionWaitsForTheInfoWindowToClose) {
    engine::AudioClip& line = Clip("line.wav", 3);
    Dilemma& d = AddDilemma("after the window");
    d.SetDilemmaDescriptionText(&Speech("after the window", &line, &line));
    Begin();

    // A static flag, set before the opening. The checks up to its reset are EXPECTs, so a failure
    // still reaches the line that clears it for later tests.
    UIInfoWindow::isOpened = true;
    Open(d);
    runner.RunFor(2.0);
    EXPECT_FALSE(speaking->IsPlaying());
    UIInfoWindow::isOpened = false;
    runner.Step(2);
    EXPECT_TRUE(speaking->IsPlaying());
    EXPECT_EQ(speaking->Clip(), &line);
}

TEST_F(DilemmaScreenTest, AnAskerWithoutAVoiceEndsTheSpeechWithAnErrorAndTheScreenGoesOn) {
    engine::AudioClip& line = Clip("line.wav", 3);
    Dilemma& counted = AddDilemma("counted", LocationType::Home, AskingCharacter::COUNT);
    // Has clips for both sexes, so the silence comes from the asker and not from a missing voice.
    counted.SetDilemmaDescriptionText(&Speech("counted", &line, &line));
    Dilemma& silent = AddDilemma("silent");
    Begin();

    Open(counted);
    runner.RunFor(0.5);
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Error, "Can not set Asking Character to COUNT"));
    EXPECT_FALSE(speaking->IsPlaying());
    // This makes 5.5 s since the opening, past the latest pop-in at 5.2 s, so the failed speech
    // has not held up the options.
    runner.RunFor(5.0);
    EXPECT_TRUE(Shown(*left));
    EXPECT_TRUE(Shown(*right));

    // No speech record: a warning names the dilemma, nothing plays and nothing fails.
    const int errors = runner.Log().Count(engine::LogLevel::Error);
    Open(silent);
    runner.RunFor(0.5);
    EXPECT_FALSE(speaking->IsPlaying());
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Error), errors);
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Warning, "No Dilemma Description set for 'silent'"));
}

class HighlightTest : public DilemmaScreenTest {
protected:
    // The card travels 400 either way (parent 1000 wide, 100 kept at each side); a side is active
    // beyond 25 % of that.
    void AddCard() {
        // Placed under the canvas, which is inactive until Begin; add the card before that so it
        // starts with the screens.
        engine::SceneObject& area = runner.CreateObject("CardArea", canvas);
        parentRect = &area.ReplaceTransform<engine::RectTransform>();
        parentRect->SetSizeDelta({1000, 400});
        cardObject = &runner.CreateObject("Card", &area);
        cardObject->ReplaceTransform<engine::RectTransform>().SetSizeDelta({300, 200});
        UI::DilemmaSelectionDrag& card = cardObject->AddComponent<UI::DilemmaSelectionDrag>();
        card.ParentRect = parentRect;
        // Half the parent's width less the border gives 1000 / 2 - 100 = 400 of travel, and 25 %
        // of that puts the threshold at 100.
        card.BorderDistance = 100;
        card.SelectOptionThreshold = 25;
    }
    // The card's local position is its anchored position.
    void MoveCard(float x) { static_cast<engine::RectTransform&>(cardObject->GetTransform()).SetAnchoredPosition({x, 0}); }

    engine::RectTransform* parentRect = nullptr;
    engine::SceneObject* cardObject = nullptr;
};

TEST_F(HighlightTest, AnOptionLightsUpAndIsReadOutOnceEachTimeTheCardCrossesIntoItsSide) {
    AddCard();
    engine::AudioClip& leftLine = Clip("left.wav", 3);
    engine::AudioClip& rightLine = Clip("right.wav", 3);
    Dilemma& d = AddDilemma("drag");
    // The second choice is read out on the left and the first on the right.
    d.SecondChoice.SetChoiceTextWithSpeech(&Speech("left answer", &leftLine, nullptr));
    d.FirstChoice.SetChoiceTextWithSpeech(&Speech("right answer", &rightLine, nullptr));
    // Set before Begin, since the option takes its resting colour from the label.
    left->GetComponent<engine::Text>()->SetColor(engine::Color(0.1f, 0.2f, 0.3f, 1));
    Begin();
    Open(d);
    runner.RunFor(5.5);
    const engine::Color rest(0.1f, 0.2f, 0.3f, 1);
    const engine::Color active = left->ActiveColor;
    EXPECT_EQ(left->StartColor, rest) << "taken from the label";
    EXPECT_EQ(left->ChoiceText->Color(), rest);
    EXPECT_FALSE(speaking->IsPlaying());

    struct Step {
        float cardX;
        engine::Color leftColor;
        engine::Color rightColor;
        engine::AudioClip* readOut;  // what starts in this move, or nothing
    };
    // x -100 is exactly the threshold (-25 %): not yet active.
    const Step steps[] = {
        {-100, rest, engine::Color::white, nullptr},   {-200, active, engine::Color::white, &leftLine},
        {-300, active, engine::Color::white, nullptr}, {0, rest, engine::Color::white, nullptr},
        {-150, active, engine::Color::white, &leftLine}, {200, rest, active, &rightLine},
    };
    // The steps build on each other: -300 stays on the left and is not read again, 0 leaves the
    // side, and so -150 counts as a new crossing.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.cardX);
        // Silence first, so that IsPlaying tells whether this very move started a line.
        speaking->Stop();
        MoveCard(step.cardX);
        runner.Step(3);
        EXPECT_EQ(left->ChoiceText->Color(), step.leftColor);
        EXPECT_EQ(right->ChoiceText->Color(), step.rightColor);
        EXPECT_EQ(speaking->IsPlaying(), step.readOut != nullptr);
        if (step.readOut) {
            EXPECT_EQ(speaking->Clip(), step.readOut);
        }
    }

    // Without a card no side is ever active.
    engine::Destroy(*cardObject);
    // The card last stood at 200 with the right option lit, so the return to white shows that
    // losing the card clears the highlight.
    runner.Step(2);
    EXPECT_EQ(right->ChoiceText->Color(), engine::Color::white);
    EXPECT_EQ(left->ChoiceText->Color(), rest);
}

}  // namespace
}  // namespace dilemmatest
