// The answer's reaction comment: shown on the reaction card and spoken in the asking character's
// voice as the answer is submitted (before the answer's events, so the guide waits for it), gone
// when what follows opens; nothing for an answer without a comment or one that starts a minigame.
#include <gtest/gtest.h>

#include "game/core/MiniGame.h"
#include "game/speech/LocalizationDb.h"
#include "tests/game/screens/DilemmaTestSupport.h"

namespace dilemmatest {
namespace {

class ReactionTest : public DilemmaScreenTest {
protected:
    void SetUp() override {
        DilemmaScreenTest::SetUp();
        catalogue.SetIdentity("texts/catalogue", "LocalizationDb");
        Localization& localization = runner.CreateObject("Localization").AddComponent<Localization>();
        localization.LocalizationsDb = &catalogue;
        praise = &Speech("texts/praise", &Clip("praise_male", 2), &Clip("praise_female", 2));
        praise->Text = "Well done, &ch.";
        praise->Localizations[0].Text = praise->Localizations[1].Text = "Yu du am fayn, &ch.";
        catalogue.TextsWithSpeech.push_back(praise);
        // The card outside the screen's Holder, as the layout has it.
        card = &runner.CreateObject("Reaction", &screen->Owner());
        screen->ReactionUnderlay = &card->AddComponent<engine::Image>();
        screen->ReactionText = &runner.CreateObject("Text", card).AddComponent<engine::Text>();
        asked = &AddDilemma("asked", LocationType::Market, AskingCharacter::Dad);
        Begin();
        GameManager::GameStarted = true;
        Open(*asked);
        runner.RunFor(5.5);
    }

    bool CardShown() const { return screen->ReactionText->Owner().ActiveInHierarchy() && card->ActiveSelf(); }

    LocalizationDb catalogue;
    TextWithSpeech* praise = nullptr;
    engine::SceneObject* card = nullptr;
    Dilemma* asked = nullptr;
};

TEST_F(ReactionTest, TheCommentShowsAndSpeaksBeforeTheAnswersEventsAndGoesWhenTheMapOpens) {
    asked->FirstChoice.ReactionComment = "Yu du am fayn, &ch.";
    asked->FirstChoice.AffectedValues = {{GameValueType::Family, -5}};
    bool speakingAtTheEvent = false;
    GameManager::OnGameEvent.AddListener(*listeners, [this, &speakingAtTheEvent](GameEvent event) {
        if (event == GameEvent::FamUnhappyDecision) speakingAtTheEvent = speaking->IsPlaying() && speaking->Clip() == praise->Localizations[0].Audio;
    });
    answerSpeaking->SetClip(&Clip("answer", 3));
    answerSpeaking->Play();
    EXPECT_FALSE(CardShown());

    DilemmaUI::SubmitAnswer(false);
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(screen->ReactionText->GetText(), "Yu du am fayn, Ama.") << "in the text language, with the name";
    EXPECT_EQ(speaking->Clip(), praise->Localizations[0].Audio) << "the asking father's (male) voice";
    EXPECT_TRUE(speaking->IsPlaying());
    EXPECT_TRUE(speakingAtTheEvent) << "already speaking when the answer's events are raised";
    EXPECT_FALSE(answerSpeaking->IsPlaying()) << "the player's own line gives way";

    // The screen closing does not take the card with it.
    screen->Close();
    runner.RunFor(1.0);
    EXPECT_TRUE(CardShown());
    runner.RunFor(2.1);
    EXPECT_TRUE(map->IsOpen());
    EXPECT_FALSE(CardShown()) << "gone when what follows opens";
}

TEST_F(ReactionTest, NoCommentOrAMinigameShowsAndSaysNothing) {
    struct Case {
        const char* name;
        std::string comment;
        MiniGame minigame;
    };
    const Case cases[] = {{"no comment", "", MiniGame::None}, {"a minigame", "Yu du am fayn, &ch.", MiniGame::Touching}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(*asked);
        GameManager::Instance->CurrentDilemma = asked;
        runner.RunFor(5.0);
        speaking->Stop();
        asked->FirstChoice.ReactionComment = c.comment;
        asked->FirstChoice.StartMinigame = c.minigame;
        screen->ReactionText->SetText("left over");
        DilemmaUI::SubmitAnswer(false);
        EXPECT_FALSE(CardShown());
        EXPECT_FALSE(speaking->IsPlaying() && speaking->Clip() == praise->Localizations[0].Audio);
        runner.RunFor(3.5);
        GameManager::MiniGameRunning = false;
    }
}

// A comment the catalogue does not hold still shows, as written, and speaks nothing.
TEST_F(ReactionTest, ACommentWithoutSpeechShowsAsWritten) {
    asked->FirstChoice.ReactionComment = "Not in the catalogue";
    DilemmaUI::SubmitAnswer(false);
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(screen->ReactionText->GetText(), "Not in the catalogue");
    EXPECT_FALSE(speaking->IsPlaying());
}

}  // namespace
}  // namespace dilemmatest
