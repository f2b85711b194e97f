// The guiding character on a small guide of the tests' own, with real speech clips: which message
// an event shows and in what order, the help message and CloseDilemma, the terms reminder, the
// anchors, waiting for other speech and for the pause menu, messages without lines and the tint lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/widgets/Toggle.h"
#include "game/character/CharacterCreationUI.h"
#include "game/core/GameManager.h"
#include "game/guide/UIInfoWindow.h"
#include "game/settings/PauseMenu.h"
#include "tests/game/guide/GuidingCharacterRig.h"

namespace {

using Crossway::GameEvent;
using Crossway::TutorialMessage;
using guidetest::GuideRig;
using Seen = std::vector<std::string>;

// --- Which message and when ---

TEST(GuidingCharacterQueue, TwoEventsInOneFrameShowOneAfterTheOtherWithoutClosingBetween) {
    GuideRig rig;
    TutorialMessage& map = rig.Message("map", GameEvent::MapOpened, {0.5});
    TutorialMessage& quiz = rig.Message("quiz", GameEvent::QuizFam, {0.5});
    // A negative length gives the line no clip, so the last message in the chain has text but no
    // voice.
    TutorialMessage& good = rig.Message("good", GameEvent::GoodChoice, {-1});
    GuidingCharacter& guide = rig.AddGuide({&map, &quiz, &good});
    // Runs the guide's Start. The CharacterCreated it raises matches no trigger here, so the guide
    // is still hidden when the first event comes.
    rig.runner.Step();

    // Both events come without a frame between them, so the second meets a guide that has just
    // popped up.
    GuideRig::Raise(GameEvent::MapOpened);
    GuideRig::Raise(GameEvent::QuizFam);
    EXPECT_TRUE(GuideRig::Shown(guide));
    EXPECT_EQ(GuideRig::Bubble(guide), "map (Krio)") << "the first shows at once, in the text language";
    // The message on show is not in the queue: map has been taken out to be shown and quiz alone
    // waits.
    ASSERT_EQ(guide.MessageQueue.size(), 1u);
    // A later arrival waits behind the first in the queue.
    rig.runner.Step();
    GuideRig::Raise(GameEvent::GoodChoice);
    // Watch starts from the bubble as it is, so "map (Krio)" is not reported. A close between two
    // messages would add another "closed" to the list. The two voiced messages take 0.5 + 1 s
    // each, which leaves 3 s for the silent one.
    EXPECT_EQ(rig.Watch(guide, 6), (Seen{"quiz (Krio)", "good (Krio)", "closed"}));
}

TEST(GuidingCharacterQueue, ALineStaysForItsSpeechPlusTheDisplayTimeInRealTime) {
    GuideRig rig;
    TutorialMessage& map = rig.Message("map", GameEvent::MapOpened, {1.0, 0.5});
    // A display time of 2 s makes the lines last 1 + 2 = 3 s and 0.5 + 2 = 2.5 s.
    GuidingCharacter& guide = rig.AddGuide({&map}, 2);
    rig.runner.Step();
    // Watch measures its span with runner.RealTime(), so its loop still ends while the time scale
    // is 0.
    engine::Time::SetTimeScale(0);  // paused game: the lines go on
    GuideRig::Raise(GameEvent::MapOpened);
    EXPECT_TRUE(rig.service->SpeakingAudio->IsPlaying());
    // The speech is English although the bubble is Krio: Line() gives clips to the English
    // variants alone. The male one is expected because the rig sets the chosen guide's gender to
    // male.
    EXPECT_EQ(rig.service->SpeakingAudio->Clip(), map.Lines[0].Line->GetAudioClip(Language::English, Sex::Male));
    EXPECT_TRUE(rig.Watch(guide, 2.9).empty()) << "1 s of speech + 2 s: the first line is still up";
    // 2.9 + 0.2 = 3.1 s, just past the 3 s of the first line.
    EXPECT_EQ(rig.Watch(guide, 0.2), (Seen{"map_2 (Krio)"}));
    // The second line starts at about 3 s and is due to end at 5.5 s; this wait reaches 5.4 s and
    // the next one 5.7 s.
    EXPECT_TRUE(rig.Watch(guide, 2.3).empty());
    EXPECT_EQ(rig.Watch(guide, 0.3), (Seen{"closed"}));
}

TEST(GuidingCharacterQueue, ANonRecurringMessageQueuedTwiceShowsTwiceThenNoMore) {
    GuideRig rig;
    TutorialMessage& busy = rig.Message("busy", GameEvent::MapOpened, {1});
    TutorialMessage& once = rig.Message("once", GameEvent::FamUnhappyDecision, {0.3});
    GuidingCharacter& guide = rig.AddGuide({&busy, &once});
    rig.runner.Step();

    GuideRig::Raise(GameEvent::MapOpened);
    GuideRig::Raise(GameEvent::FamUnhappyDecision);
    GuideRig::Raise(GameEvent::FamUnhappyDecision);
    // The message is still in TutorialMessages while it waits, because it leaves that list when
    // shown and not when queued. That is why the second event finds it again.
    EXPECT_EQ(guide.MessageQueue.size(), 2u);
    // The second copy shows the same text again: no new bubble text, but the time of two messages.
    EXPECT_EQ(rig.Watch(guide, 3.5), (Seen{"once (Krio)"}));
    EXPECT_TRUE(GuideRig::Shown(guide)) << "the second copy is still showing";
    // The second copy ends at about 4.6 s, and this wait reaches 5 s.
    EXPECT_EQ(rig.Watch(guide, 1.5), (Seen{"closed"}));
    EXPECT_TRUE(guide.TutorialMessages.empty()) << "both left the list once shown";

    // With the list empty, neither event finds a message, so the guide must stay hidden.
    GuideRig::Raise(GameEvent::FamUnhappyDecision);
    GuideRig::Raise(GameEvent::MapOpened);
    EXPECT_FALSE(GuideRig::Shown(guide));
}

TEST(GuidingCharacterQueue, ARecurringMessageShowsEveryTimeItsEventComes) {
    GuideRig rig;
    // The last argument makes the message recurring, which keeps it in TutorialMessages after it
    // has been shown.
    TutorialMessage& again = rig.Message("again", GameEvent::ValueChange, {0.2}, true);
    GuidingCharacter& guide = rig.AddGuide({&again});
    rig.runner.Step();
    for (int time = 1; time <= 3; ++time) {
        GuideRig::Raise(GameEvent::ValueChange);
        ASSERT_TRUE(GuideRig::Shown(guide)) << "time " << time;
        // The message takes 0.2 + 1 = 1.2 s, so 1.5 s sees it close before the next round raises
        // the event again. The text is already in the bubble when Watch starts, which is why
        // "closed" stands alone.
        EXPECT_EQ(rig.Watch(guide, 1.5), (Seen{"closed"})) << "time " << time;
    }
    EXPECT_EQ(guide.TutorialMessages.size(), 1u);
}

TEST(GuidingCharacterQueue, TheFirstMessageInListOrderIsTakenAndCharacterCreatedComesAtStart) {
    GuideRig rig;
    TutorialMessage& first = rig.Message("first", GameEvent::CharacterCreated, {0.2});
    TutorialMessage& second = rig.Message("second", GameEvent::CharacterCreated, {0.2});
    GuidingCharacter& guide = rig.AddGuide({&first, &second});
    // AddGuide has activated the object, but Start waits for the first frame, so nothing has been
    // raised yet.
    EXPECT_FALSE(GuideRig::Shown(guide));
    rig.runner.Step();
    EXPECT_EQ(rig.Count(GameEvent::CharacterCreated), 1) << "the guide raises it when it starts";
    // One event takes one message: both have this trigger, and the one earlier in the list wins.
    EXPECT_EQ(GuideRig::Bubble(guide), "first (Krio)");
    EXPECT_EQ(guide.CurrentEvent, GameEvent::CharacterCreated);
}

TEST(GuidingCharacterQueue, ASecondGuideRemovesItselfAndTheFirstStaysRegistered) {
    GuideRig rig;
    TutorialMessage& map = rig.Message("map", GameEvent::MapOpened, {0.2});
    GuidingCharacter& first = rig.AddGuide({&map});
    // Both guides exist before the first frame, so the test shows which of them gets to run its
    // Start.
    GuidingCharacter& second = rig.AddGuide({&map});
    rig.runner.Step();
    EXPECT_EQ(GuidingCharacter::Instance.Get(), &first);
    // The second guide has removed itself by now, so its address is compared and nothing is read
    // through the reference.
    EXPECT_FALSE(GuidingCharacter::Instance.Get() == &second);
    // A Start of the second guide would have raised the event again and made this 2.
    EXPECT_EQ(rig.Count(GameEvent::CharacterCreated), 1);
}

// --- Popping up and closing ---

TEST(GuidingCharacterShow, PoppingUpAndClosingEachPuffAndSoundAndThePictureIsTheChosenGuide) {
    GuideRig rig;
    engine::Sprite chosen;
    chosen.SetIdentity("art/guides/nurse.png", "Sprite");
    // Set before the event, because the picture is looked at right after the guide pops up.
    Crossway::GameManager::GuidingCharacterChosen.Sprite = &chosen;
    TutorialMessage& map = rig.Message("map", GameEvent::MapOpened, {0.2});
    GuidingCharacter& guide = rig.AddGuide({&map});
    rig.runner.Step();

    GuideRig::Raise(GameEvent::MapOpened);
    EXPECT_EQ(guide.GuidingCharacterImage->GetSprite(), &chosen);
    EXPECT_TRUE(guide.PuffParticles->IsPlaying());
    EXPECT_EQ(rig.PopupsSounding(), 1);
    // The puff runs 0.3 s without looping, so it is over after 0.6 s, while the message stays for
    // 0.2 + 1 = 1.2 s. The later puff must therefore come from closing.
    rig.Watch(guide, 0.6);
    EXPECT_FALSE(guide.PuffParticles->IsPlaying());
    rig.RunUntilClosed(guide);
    EXPECT_TRUE(guide.PuffParticles->IsPlaying());
    // The count adds up: the sound of popping up is a 5 s clip and still counts when the one for
    // closing joins it.
    EXPECT_EQ(rig.PopupsSounding(), 2);
}

TEST(GuidingCharacterShow, BeforeAGuideIsChosenThePictureKeepsItsOwn) {
    GuideRig rig;
    engine::Sprite own;
    own.SetIdentity("art/guide/helper.png", "Sprite");
    TutorialMessage& hello = rig.Message("hello", GameEvent::CharacterCreated, {0.2});
    GuidingCharacter& guide = rig.AddGuide({&hello});
    // This has to come before the first frame, as that frame raises CharacterCreated and pops the
    // guide up. The rig sets a gender but no sprite for the chosen guide.
    guide.GuidingCharacterImage->SetSprite(&own);
    rig.runner.Step();
    ASSERT_TRUE(GuideRig::Shown(guide));
    EXPECT_EQ(guide.GuidingCharacterImage->GetSprite(), &own);
}

// A message with no lines shows the guide and goes on at once, whether or not it picks at random.
TEST(GuidingCharacterShow, AMessageWithoutLinesPopsUpAndClosesAtOnce) {
    for (bool random : {false, true}) {
        // A new rig for each case starts the count of pop-up sounds and the message list afresh.
        GuideRig rig;
        TutorialMessage& empty = rig.Message("empty", GameEvent::MapOpened, {});
        // The random choice has an empty list to pick from here, so it must cope with zero lines.
        empty.SelectOneAtRandom = random;
        TutorialMessage& next = rig.Message("next", GameEvent::QuizFam, {});
        GuidingCharacter& guide = rig.AddGuide({&empty, &next});
        rig.runner.Step();
        GuideRig::Raise(GameEvent::MapOpened);
        // No frame runs between the event and this check: the guide opens and closes inside the
        // call. The two sounds are the evidence that it opened at all.
        EXPECT_FALSE(GuideRig::Shown(guide)) << "random " << random;
        EXPECT_EQ(rig.PopupsSounding(), 2) << "popped up and closed, random " << random;
        EXPECT_EQ(guide.CurrentEvent, GameEvent::MapOpened);
        GuideRig::Raise(GameEvent::QuizFam);
        // An event that had to queue would leave CurrentEvent at MapOpened until its turn came;
        // here it changes within the call.
        EXPECT_EQ(guide.CurrentEvent, GameEvent::QuizFam) << "nothing was left running to queue it";
    }
}

TEST(GuidingCharacterShow, ARandomMessageSpeaksOneOfItsLines) {
    GuideRig rig;
    TutorialMessage& tips = rig.Message("tip", GameEvent::GoodChoice, {0.2, 0.2, 0.2}, true);
    tips.SelectOneAtRandom = true;
    // With 0.2 s of display time a line lasts 0.4 s. Three lines would take 1.2 s, so a message
    // that went through them all would show a new text within the 1 s watched below.
    GuidingCharacter& guide = rig.AddGuide({&tips}, 0.2f);
    rig.runner.Step();
    std::vector<std::string> spoken;
    for (int time = 0; time < 12; ++time) {
        GuideRig::Raise(GameEvent::GoodChoice);
        // Read straight after the event, since the chosen line is in the bubble at once and Watch
        // would not report it.
        spoken.push_back(GuideRig::Bubble(guide));
        ASSERT_EQ(rig.Watch(guide, 1), (Seen{"closed"})) << "one line only, then closed";
    }
    for (const std::string& text : spoken) {
        EXPECT_TRUE(text == "tip (Krio)" || text == "tip_2 (Krio)" || text == "tip_3 (Krio)") << text;
    }
    // The count is 12 when every round matched the first. If the three lines are equally likely,
    // that happens by chance once in 3^11 = 177147 runs.
    EXPECT_NE(std::count(spoken.begin(), spoken.end(), spoken.front()), 12) << "not always the same line";
}

// --- Waiting for other speech ---

TEST(GuidingCharacterSpeech, ALineWaitsForAnotherVoiceAndForTheInfoWindowButNotForTheAnswer) {
    GuideRig rig;
    TutorialMessage& map = rig.Message("map", GameEvent::MapOpened, {0.3});
    GuidingCharacter& guide = rig.AddGuide({&map});
    // AddGuide leaves Bubble unset, so the test points it at the text's object to see it hidden
    // and shown.
    guide.Bubble.Reset(&guide.Text->Owner());
    rig.runner.Step();
    // The player's answer speaks: the guide does not wait for it.
    rig.service->MainCharacterSpeakingAudio->SetClip(&rig.clips.Make("answer", 3));
    // The answer lasts 3 s, longer than the 1.6 s this test watches, so it is still playing when
    // the guide speaks.
    rig.service->MainCharacterSpeakingAudio->Play();
    // Another character's line and the info window: the guide waits for both.
    rig.service->SpeakingAudio->SetClip(&rig.clips.Make("asking", 1));
    rig.service->SpeakingAudio->Play();
    // A flag shared by the whole program: no window has to exist for the guide to hold back.
    UIInfoWindow::isOpened = true;

    GuideRig::Raise(GameEvent::MapOpened);
    EXPECT_TRUE(GuideRig::Shown(guide)) << "the guide is up, its bubble still empty";
    // The asking line takes 1 s, so for the last half second the open window alone holds the guide
    // back.
    EXPECT_TRUE(rig.Watch(guide, 1.5).empty()) << "the asking line ended, but the window is open";
    EXPECT_EQ(GuideRig::Bubble(guide), "");
    EXPECT_FALSE(guide.Bubble->ActiveSelf()) << "no empty bubble while the guide waits";
    // Clearing the flag releases the line, and also keeps the flag from carrying over into later
    // tests.
    UIInfoWindow::isOpened = false;
    EXPECT_EQ(rig.Watch(guide, 0.1), (Seen{"map (Krio)"}));
    EXPECT_TRUE(guide.Bubble->ActiveSelf());
    EXPECT_TRUE(rig.service->MainCharacterSpeakingAudio->IsPlaying());
}

// A minigame's screen is the player's: the guide is out of sight and starts no line until it ends.
TEST(GuidingCharacterSpeech, DuringAMinigameTheGuideIsHiddenAndItsNextLineWaits) {
    GuideRig rig;
    TutorialMessage& map = rig.Message("map", GameEvent::MapOpened, {0.3});
    GuidingCharacter& guide = rig.AddGuide({&map});
    rig.runner.Step();
    // Shown() reads the Holder, so the character object inside it is kept here to be checked for
    // itself.
    engine::SceneObject& character = guide.CharacterPositionHolder->Owner();
    Crossway::GameManager::MiniGameRunning = true;
    GuideRig::Raise(GameEvent::MapOpened);
    // 2 s is longer than the 0.3 + 1 s the message would need, so a line that ran out of sight
    // would have ended by now.
    EXPECT_TRUE(rig.Watch(guide, 2).empty()) << "no line while the minigame runs";
    EXPECT_EQ(GuideRig::Bubble(guide), "");
    EXPECT_FALSE(character.ActiveSelf());
    Crossway::GameManager::MiniGameRunning = false;
    // The waiting line is not lost: it starts within 0.1 s of the minigame's end, and the
    // character comes back with it.
    EXPECT_EQ(rig.Watch(guide, 0.1), (Seen{"map (Krio)"}));
    EXPECT_TRUE(character.ActiveSelf());
}

TEST(GuidingCharacterSpeech, TheSecondLineStartsOnlyAfterTheFirstHasBeenSpoken) {
    GuideRig rig;
    TutorialMessage& map = rig.Message("map", GameEvent::MapOpened, {1.0, 1.0});
    // With a display time of 0, the speech alone decides when the second line may start.
    GuidingCharacter& guide = rig.AddGuide({&map}, 0);
    rig.runner.Step();
    GuideRig::Raise(GameEvent::MapOpened);
    engine::AudioClip* first = rig.service->SpeakingAudio->Clip();
    // Another character starts speaking over the end of the first line: the second waits for it.
    rig.Watch(guide, 0.9);
    // The new clip replaces the first line's on the same source at about 0.9 s and ends at about
    // 1.9 s. Without the wait, map_2 would show at about 1 s.
    rig.service->SpeakingAudio->SetClip(&rig.clips.Make("interrupt", 1));
    rig.service->SpeakingAudio->Play();
    // Reaches 1.7 s, still inside the interrupting speech; the next wait reaches 2.1 s and sees
    // the second line.
    EXPECT_TRUE(rig.Watch(guide, 0.8).empty());
    EXPECT_EQ(rig.Watch(guide, 0.4), (Seen{"map_2 (Krio)"}));
    EXPECT_NE(rig.service->SpeakingAudio->Clip(), first);
}

// The pause menu holds the line on screen and its speech, and the next line does not start under it.
TEST(GuidingCharacterSpeech, ThePauseMenuHoldsTheLineAndItsSpeechAndTheRestComesAfterResume) {
    GuideRig rig;
    TutorialMessage& map = rig.Message("map", GameEvent::MapOpened, {1.0, 0.5});
    GuidingCharacter& guide = rig.AddGuide({&map}, 2);
    // The rig has no pause menu of its own, so this test creates one for the guide to wait on.
    Crossway::UI::PauseMenu& menu = rig.runner.CreateWith<Crossway::UI::PauseMenu>("PauseMenu");
    rig.runner.Step();
    GuideRig::Raise(GameEvent::MapOpened);
    engine::AudioSource& speech = *rig.service->SpeakingAudio;
    // Uses up 0.5 s of the first line's 1 + 2 = 3 s, in the middle of its speech.
    EXPECT_TRUE(rig.Watch(guide, 0.5).empty());

    menu.Pause();
    EXPECT_TRUE(speech.IsPaused());
    EXPECT_TRUE(rig.Watch(guide, 5).empty()) << "5 s paused: longer than the line's 3 s, and map_2 waits";
    EXPECT_EQ(GuideRig::Bubble(guide), "map (Krio)");
    menu.Resume();
    EXPECT_FALSE(speech.IsPaused());
    EXPECT_TRUE(speech.IsPlaying()) << "the held line speaks on";
    EXPECT_TRUE(rig.Watch(guide, 2.3).empty()) << "0.5 s before the pause and 2.3 s after: still the first line";
    // 0.5 + 2.3 + 0.3 = 3.1 s without the pause, just past the line's 3 s: the paused time does
    // not count.
    EXPECT_EQ(rig.Watch(guide, 0.3), (Seen{"map_2 (Krio)"}));

    // A pause that begins once the last line's time is almost up still holds the guide.
    rig.Watch(guide, 2.3);
    menu.Pause();
    EXPECT_TRUE(rig.Watch(guide, 2).empty());
    EXPECT_TRUE(GuideRig::Shown(guide));
    menu.Resume();
    // The remaining 0.1 s runs out after the resume, and the guide closes as usual.
    EXPECT_EQ(rig.Watch(guide, 0.4), (Seen{"closed"}));
}

// --- The help message and CloseDilemma ---

TEST(GuidingCharacterHelp, AHelpMessageStaysUpBlinkingAndClickableUntilCloseDilemma) {
    GuideRig rig;
    // Recurring, so that it is still in the list if the help event comes again.
    TutorialMessage& help = rig.Message("help", GameEvent::GuidingCharacterHelp, {0.3}, true);
    TutorialMessage& map = rig.Message("map", GameEvent::MapOpened, {0.3});
    GuidingCharacter& guide = rig.AddGuide({&help, &map});
    rig.runner.Step();
    EXPECT_FALSE(GuideRig::Clickable(guide)) << "not clickable before any help";

    GuideRig::Raise(GameEvent::GuidingCharacterHelp);
    EXPECT_TRUE(GuideRig::Clickable(guide));
    // An ordinary message of this length would close after 0.3 + 1 = 1.3 s.
    EXPECT_TRUE(rig.Watch(guide, 3).empty()) << "the line ended; the guide waits";
    EXPECT_TRUE(GuideRig::Shown(guide));
    EXPECT_TRUE(GuideRig::Clickable(guide));

    GuideRig::Raise(GameEvent::CloseDilemma);
    // CloseDilemma closes the guide within the call, with no frame in between.
    EXPECT_FALSE(GuideRig::Shown(guide));
    EXPECT_EQ(rig.PopupsSounding(), 2);
    // Another CloseDilemma closes again (the help message is still the last one started).
    GuideRig::Raise(GameEvent::CloseDilemma);
    EXPECT_EQ(rig.PopupsSounding(), 3);
    // A message for another event is not clickable.
    GuideRig::Raise(GameEvent::MapOpened);
    // The last message started is now map, so the click that belongs to the help message is gone
    // again.
    EXPECT_FALSE(GuideRig::Clickable(guide));
}

TEST(GuidingCharacterHelp, CloseDilemmaShowsTheNextQueuedMessageAndDropsTheOtherHelpMessages) {
    GuideRig rig;
    TutorialMessage& help = rig.Message("help", GameEvent::GuidingCharacterHelp, {0.3}, true);
    TutorialMessage& unhappy = rig.Message("unhappy", GameEvent::FamUnhappyDecision, {0.3});
    TutorialMessage& quiz = rig.Message("quiz", GameEvent::QuizFam, {0.3});
    GuidingCharacter& guide = rig.AddGuide({&help, &unhappy, &quiz});
    rig.runner.Step();

    GuideRig::Raise(GameEvent::GuidingCharacterHelp);
    // Past the help line's 1.3 s, so the guide is in its waiting state when the other events
    // arrive.
    rig.Watch(guide, 2);
    // While the help waits: an answer's message, another help, another message.
    GuideRig::Raise(GameEvent::FamUnhappyDecision);
    GuideRig::Raise(GameEvent::GuidingCharacterHelp);
    GuideRig::Raise(GameEvent::QuizFam);
    // None of the three starts while the help message is up. The queue is unhappy, help, quiz.
    ASSERT_EQ(guide.MessageQueue.size(), 3u);

    GuideRig::Raise(GameEvent::CloseDilemma);
    EXPECT_TRUE(GuideRig::Shown(guide)) << "the queued message follows without closing";
    EXPECT_EQ(GuideRig::Bubble(guide), "unhappy (Krio)");
    EXPECT_FALSE(GuideRig::Clickable(guide));
    // Of the three, unhappy was taken out to be shown and the second help dropped, which leaves
    // quiz.
    ASSERT_EQ(guide.MessageQueue.size(), 1u) << "the help message left the queue";
    EXPECT_EQ(guide.MessageQueue.front(), &quiz);
    // unhappy and quiz take 1.3 s each, 2.6 s in all, so both end within the 3 s.
    EXPECT_EQ(rig.Watch(guide, 3), (Seen{"quiz (Krio)", "closed"}));
}

TEST(GuidingCharacterHelp, CloseDilemmaAfterAnotherMessageChangesNothingButTheQueue) {
    GuideRig rig;
    TutorialMessage& map = rig.Message("map", GameEvent::MapOpened, {0.5});
    TutorialMessage& help = rig.Message("help", GameEvent::GuidingCharacterHelp, {0.3}, true);
    TutorialMessage& first = rig.Message("first", GameEvent::FirstDilemmaOpen, {0.3});
    GuidingCharacter& guide = rig.AddGuide({&map, &help, &first});
    rig.runner.Step();
    GuideRig::Raise(GameEvent::MapOpened);
    GuideRig::Raise(GameEvent::FirstDilemmaOpen);
    GuideRig::Raise(GameEvent::GuidingCharacterHelp);
    // The message on show belongs to neither help nor the first dilemma, so it stays up while the
    // two waiting ones are removed.
    GuideRig::Raise(GameEvent::CloseDilemma);
    EXPECT_TRUE(GuideRig::Shown(guide));
    EXPECT_EQ(GuideRig::Bubble(guide), "map (Krio)");
    EXPECT_TRUE(guide.MessageQueue.empty()) << "the queued help and first-dilemma lines are dropped with their dilemma";
    // map ends after 0.5 + 1 = 1.5 s; a message left in the queue would put its text before
    // "closed".
    EXPECT_EQ(rig.Watch(guide, 3), (Seen{"closed"}));
}

// The map's lines that still wait when the player has walked to a place and a dilemma opens are
// no use any more: the map's message on show ends with its current line, the queued one goes.
TEST(GuidingCharacterQueue, ADilemmaOpeningDropsTheMapLinesStillWaiting) {
    GuideRig rig;
    TutorialMessage& values = rig.Message("values", GameEvent::PreQuestionnaireDone, {0.5, 0.5});
    TutorialMessage& drag = rig.Message("drag", GameEvent::FirstMapDrag, {0.3});
    TutorialMessage& good = rig.Message("good", GameEvent::GoodChoice, {0.3});
    GuidingCharacter& guide = rig.AddGuide({&values, &drag, &good});
    rig.runner.Step();
    GuideRig::Raise(GameEvent::PreQuestionnaireDone);
    GuideRig::Raise(GameEvent::FirstMapDrag);
    GuideRig::Raise(GameEvent::GoodChoice);
    // This event has no message of its own here; what is tested is its effect on the message on
    // show and on the queue.
    GuideRig::Raise(GameEvent::DilemmaOpen);
    EXPECT_EQ(GuideRig::Bubble(guide), "values (Krio)");
    // Two things are absent: values_2, the rest of the message on show, and drag, which was
    // queued. good is not about the map and keeps its place.
    EXPECT_EQ(rig.Watch(guide, 5), (Seen{"good (Krio)", "closed"}));
}

// The first dilemma's line is about that dilemma: when it closes, the line stops, whether it waits
// for the question to be read or is being spoken, and the guide goes.
TEST(GuidingCharacterHelp, TheFirstDilemmaLineStopsWhenItsDilemmaCloses) {
    for (const bool begun : {false, true}) {
        SCOPED_TRACE(begun ? "being spoken" : "waiting for the question");
        GuideRig rig;
        TutorialMessage& first = rig.Message("first", GameEvent::FirstDilemmaOpen, {2});
        GuidingCharacter& guide = rig.AddGuide({&first});
        rig.runner.Step();
        if (!begun) {
            // A 2 s clip on the speaking channel keeps the guide's line from starting, which
            // leaves the bubble empty.
            rig.service->SpeakingAudio->SetClip(&rig.clips.Make("question", 2));
            rig.service->SpeakingAudio->Play();
        }
        GuideRig::Raise(GameEvent::FirstDilemmaOpen);
        rig.runner.Step();
        EXPECT_EQ(GuideRig::Bubble(guide), begun ? "first (Krio)" : "");
        GuideRig::Raise(GameEvent::CloseDilemma);
        rig.runner.Step();
        EXPECT_FALSE(GuideRig::Shown(guide));
        // 4 s outlasts both the 2 s question, after which a line still waiting would start, and
        // the 2 + 1 s of the line itself.
        EXPECT_TRUE(rig.Watch(guide, 4).empty()) << "nothing more is said";
    }
}

// --- The terms reminder ---

struct TermsCase {
    const char* name;
    // Whether a CharacterCreationUI exists at all; without one, ticked has no effect.
    bool creationScreen;
    bool ticked;
    // What Watch must return after the guide choice's message has come up.
    Seen seen;
};

TEST(GuidingCharacterTerms, AGuideChoiceEndingWithTheTermsUntickedIsFollowedByTheReminder) {
    const std::vector<TermsCase> cases = {
        {"unticked", true, false, {"terms (Krio)", "closed"}},
        {"ticked", true, true, {"closed"}},
        {"no creation screen", false, false, {"closed"}},
    };
    for (const TermsCase& c : cases) {
        GuideRig rig;
        if (c.creationScreen) {
            // Present but never started: the guide only reads its terms box.
            engine::SceneObject& screen = rig.runner.CreateObject("CharacterCreation");
            // Must come before AddComponent, so that the component is added to an object that is
            // already inactive.
            screen.SetActive(false);
            CharacterCreationUI& creation = screen.AddComponent<CharacterCreationUI>();
            engine::Toggle& terms = rig.runner.CreateObject("Toggle", &screen).AddComponent<engine::Toggle>();
            terms.SetIsOnWithoutNotify(c.ticked);
            creation.AcceptGdprCheckBox = &terms;
        }
        TutorialMessage& chosen = rig.Message("chosen", GameEvent::SelectGuardian, {0.3});
        // In the list in all three cases, so where the reminder is missing it is the terms check
        // that held it back and not a missing message.
        TutorialMessage& reminder = rig.Message("terms", GameEvent::NotClickedTerms, {0.3});
        GuidingCharacter& guide = rig.AddGuide({&chosen, &reminder});
        rig.runner.Step();
        GuideRig::Raise(GameEvent::SelectGuardian);
        // The two messages take 1.3 s each, so 4 s shows the reminder through to its close, or
        // that none follows.
        EXPECT_EQ(rig.Watch(guide, 4), c.seen) << c.name;
        EXPECT_EQ(rig.Count(GameEvent::NotClickedTerms), 0) << c.name << ": called directly, not raised";
    }
}

// --- Anchors ---

TEST(GuidingCharacterAnchors, AGuidePopsUpAtTheAnchorAndWalksToTheNextOverThreeSeconds) {
    GuideRig rig;
    TutorialMessage& map = rig.Message("map", GameEvent::MapOpened, {0.2});
    map.AnchorPositions = {GuideAnchorPos::Right};
    TutorialMessage& quiz = rig.Message("quiz", GameEvent::QuizFam, {5});
    quiz.AnchorPositions = {GuideAnchorPos::Left};
    TutorialMessage& still = rig.Message("still", GameEvent::GoodChoice, {0.2});
    GuidingCharacter& guide = rig.AddGuide({&map, &quiz, &still});
    rig.runner.Step();

    GuideRig::Raise(GameEvent::MapOpened);
    // Checked before any frame has run: a guide that was hidden is put at its anchor and does not
    // walk there.
    EXPECT_TRUE(GuideRig::Near(GuideRig::Where(guide), GuideRig::RIGHT)) << "placed at once";
    GuideRig::Raise(GameEvent::QuizFam);
    // map lasts 0.2 + 1 = 1.2 s, so the walk to the left has been going for about 0.05 s.
    rig.Watch(guide, 1.25);
    ASSERT_EQ(GuideRig::Bubble(guide), "quiz (Krio)");
    const float way = GuideRig::RIGHT.x - GuideRig::LEFT.x;
    // The way is 980 - 300 = 680 px, so at most 34 px of it may be covered so far.
    EXPECT_GT(GuideRig::Where(guide).x, GuideRig::RIGHT.x - 0.05f * way) << "the walk has only just begun";

    // Each frame covers the fraction of what is left that the elapsed time is of the 3 s: leftwards
    // every frame, a little at first, then most of the way; exactly there when the time is up.
    float x = GuideRig::Where(guide).x;
    // For example, with 340 px left at 0.3 s, a frame covers 0.3 / 3 of them, 34 px. The share
    // grows with the time, so most of the way falls in the first second and the end is approached
    // slowly.
    for (int frame = 1; frame <= 6; ++frame) {
        rig.runner.Step();
        EXPECT_LT(GuideRig::Where(guide).x, x) << "frame " << frame;
        x = GuideRig::Where(guide).x;
    }
    EXPECT_GT(x, GuideRig::RIGHT.x - 0.5f * way);
    rig.Watch(guide, 0.5);
    EXPECT_LT(GuideRig::Where(guide).x, GuideRig::RIGHT.x - 0.5f * way);
    EXPECT_FALSE(GuideRig::Near(GuideRig::Where(guide), GuideRig::LEFT));
    // The waits add up to 4.15 s, and the six single frames carry it past 4.2 s, when the 3 s walk
    // that began at 1.2 s is up.
    rig.Watch(guide, 2.4);
    EXPECT_TRUE(GuideRig::Near(GuideRig::Where(guide), GuideRig::LEFT));

    // A message without anchors leaves the guide where it is.
    rig.Watch(guide, 3);
    GuideRig::Raise(GameEvent::GoodChoice);
    rig.Watch(guide, 0.5);
    EXPECT_EQ(GuideRig::Bubble(guide), "still (Krio)");
    EXPECT_TRUE(GuideRig::Near(GuideRig::Where(guide), GuideRig::LEFT));
}

// --- The tint lock ---

TEST(GuidingCharacterTint, ALockingMessageDarkensAndCatchesTapsUntilItEnds) {
    GuideRig rig;
    TutorialMessage& terms = rig.Message("terms", GameEvent::NotClickedTerms, {0.5});
    // Message() turns the lock off, so a test that wants it has to set it.
    terms.LockOtherInteraction = true;
    TutorialMessage& map = rig.Message("map", GameEvent::MapOpened, {0.5});
    GuidingCharacter& guide = rig.AddGuide({&terms, &map});
    rig.runner.Step();
    engine::Image& tint = *guide.BackgroundTintImage->GetComponent<engine::Image>();

    GuideRig::Raise(GameEvent::MapOpened);
    // As long as the tint's whole 0.5 s fade, so a fade wrongly started by this message would show
    // in the alpha.
    rig.Watch(guide, 0.5);
    EXPECT_FALSE(GuideRig::TintCatchesTaps(guide));
    EXPECT_FLOAT_EQ(tint.Color().a, 0);
    // map ends after 1.5 s, so the guide is gone before the locking message comes.
    rig.Watch(guide, 2);

    GuideRig::Raise(GameEvent::NotClickedTerms);
    // Taps are caught as soon as the message shows, before the tint has had time to darken.
    EXPECT_TRUE(GuideRig::TintCatchesTaps(guide));
    rig.Watch(guide, 0.6);
    EXPECT_FLOAT_EQ(tint.Color().a, 0.5f) << "faded in";
    // The message lasts 0.5 + 1 = 1.5 s, and with the 0.6 s before it this wait reaches 2.1 s.
    EXPECT_EQ(rig.Watch(guide, 1.5), (Seen{"closed"}));
    EXPECT_FALSE(GuideRig::TintCatchesTaps(guide));
    rig.Watch(guide, 0.6);
    EXPECT_FLOAT_EQ(tint.Color().a, 0) << "faded out after the guide has gone";
}

TEST(GuidingCharacterTint, TwoLockingMessagesInARowKeepTheTintUntilTheSecondEnds) {
    GuideRig rig;
    TutorialMessage& first = rig.Message("first", GameEvent::NotClickedTerms, {0.3});
    TutorialMessage& second = rig.Message("second", GameEvent::QuizFam, {0.3});
    // Both messages lock, so the tint has no reason to lift when one hands over to the other.
    first.LockOtherInteraction = second.LockOtherInteraction = true;
    GuidingCharacter& guide = rig.AddGuide({&first, &second});
    rig.runner.Step();
    engine::Image& tint = *guide.BackgroundTintImage->GetComponent<engine::Image>();
    GuideRig::Raise(GameEvent::NotClickedTerms);
    GuideRig::Raise(GameEvent::QuizFam);
    // The first message ends at 0.3 + 1 = 1.3 s, so this stops about 0.15 s into the second. A
    // fade-out begun at the change would be under way and show as an alpha below 0.5.
    EXPECT_EQ(rig.Watch(guide, 1.45), (Seen{"second (Krio)"}));
    EXPECT_TRUE(GuideRig::TintCatchesTaps(guide));
    EXPECT_FLOAT_EQ(tint.Color().a, 0.5f) << "the fade-out of the first does not undo the second's";
}

}  // namespace
