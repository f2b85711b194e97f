// The STI stories' voice-over on real recordings through the sound device (SDL's dummy driver):
// the choosing and playing states for each speaker, a second story started by a direct call, the
// stop button during playback, a recording's end noticed and acted on in the same frame, the
// mistakes a content author can make (unknown name, a speaker who is neither man nor woman, an index
// outside the stories), and the bundled scene, whose every story button plays its own recording.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Errors.h"
#include "engine/data/ContentPack.h"
#include "engine/data/ContentReport.h"
#include "engine/data/MediaAsset.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "game/anim/ImageFade.h"
#include "game/anim/SpriteSequence.h"
#include "game/anim/SpriteSequencePlayer.h"
#include "game/anim/TextFade.h"
#include "game/minigames/sti/STIVoiceOver.h"
#include "game/speech/AudioController.h"
#include "tests/game/ContentSubset.h"
#include "tests/game/GameRig.h"

namespace {

using Crossway::Minigame::STI::StoryData;
using Crossway::Minigame::STI::STIVoiceOver;
using engine::Color;
using engine::LogLevel;

// A power of two, so frame times add up without rounding: 0.25 s is 16 frames, 0.75 s is 48 and 1
// s is 64.
constexpr double FRAME = 1.0 / 64.0;
// Shared by the pictures and the hint text. Tests wait FADE plus two frames, 18 frames or about
// 0.28 s, which leaves a little room after the last fade step.
constexpr float FADE = 0.25f;
const char* const UNKNOWN_NAME_ERROR =
    "No AudioClip named lullaby was found in VoiceOver list. Please check if name is correct or if the AudioClip "
    "has been added to the list";

// A voice-over with three stories -- a woman's (1 s), a man's (0.75 s) and one whose speaker is
// neither -- two pictures of the woman, one of the man, the hint picture and text, both mouths
// and the stop button, as the scene authors them: speakers transparent, hint shown, stop hidden.
// The audio service has a music channel with the scene's track.
class STIVoiceOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Created before the audio service, because the setup callback below hands this clip out
        // as the minigame track.
        music = &rig.Tone("audio/music/minigame_sti.wav", 2);
        rig.AddAudioService({{"Music", &AudioController::BackgroundAudio}}, [this](AudioController& service) {
            service.BackgroundMusicRefs = {{BackgroundMusic::Map, &rig.Tone("audio/music/map.wav", 2)},
                                           {BackgroundMusic::Minigame_STI, music}};
        });
        // The lengths differ so that timing can tell the recordings apart, and each one outlasts
        // the fade, so the faded-in state can be checked while the clip still plays. PlayClip
        // knows them by file name without folder or extension.
        clips = {&rig.Tone("audio/sti/nurse_story.wav", 1.0), &rig.Tone("audio/sti/health_worker.wav", 0.75),
                 &rig.Tone("audio/sti/nobody.wav", 0.5)};

        engine::SceneObject& holder = rig.runner.CreateObject("Stories");
        // The holder stays off while components and references are filled in and is switched on at
        // the end, so the voice-over starts with its stories, faders and mouths already in place.
        holder.SetActive(false);
        source = &holder.AddComponent<engine::AudioSource>();
        voiceOver = &holder.AddComponent<STIVoiceOver>();
        const Sex speakers[] = {Sex::Female, Sex::Male, Sex::Other};
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& button = rig.runner.CreateObject("Story" + std::to_string(i), &holder);
            buttons.push_back(&button);
            // The loop index ties button, clip and speaker together; tests use the same number for
            // buttons, clips and stories.
            voiceOver->stories.push_back(StoryData{&button.AddComponent<engine::Button>(), clips[i], speakers[i]});
        }
        stop = &rig.runner.CreateObject("Stop", &holder);
        stop->SetActive(false);
        voiceOver->stopButton = stop;
        // Wires the button to StopClip, so a test that presses it goes through the same path as a
        // player's tap.
        stop->AddComponent<engine::Button>().onClick.AddListener(holder, [this] { voiceOver->StopClip(); });
        femalePictures = {&Picture("Woman", 0), &Picture("WomanMouth", 0)};
        malePictures = {&Picture("Man", 0)};
        voiceOver->femaleImageFaders = {femalePictures[0], femalePictures[1]};
        voiceOver->maleImageFaders = {malePictures[0]};
        hintPicture = &Picture("HintPicture", 1);
        voiceOver->helperImageFader = hintPicture;
        engine::SceneObject& hintLabel = rig.runner.CreateObject("HintText");
        hintLabel.AddComponent<engine::Text>().SetColor(Color(0, 0, 0, 1));
        hintText = &hintLabel.AddComponent<TextFade>();
        hintText->FadeTime = FADE;
        hintText->EndColor = Color(0, 0, 0, 1);
        voiceOver->helperTextFader = hintText;
        mouthPictures.SetSprites({&sprites[0], &sprites[1]});
        // The woman's mouth sits on her second picture and fades with it. The man's mouth gets an
        // object of its own, which is not among the faded pictures.
        femaleMouth = &Mouth(femalePictures[1]->Owner());
        maleMouth = &Mouth(rig.runner.CreateObject("ManMouth"));
        voiceOver->femaleMouthPlayer = femaleMouth;
        voiceOver->maleMouthPlayer = maleMouth;
        holder.SetActive(true);
        rig.runner.Step();
    }

    ImageFade& Picture(const std::string& name, float alpha) {
        engine::SceneObject& object = rig.runner.CreateObject(name);
        object.AddComponent<engine::Image>().SetColor(Color(1, 1, 1, alpha));
        ImageFade& fade = object.AddComponent<ImageFade>();
        fade.FadeTime = FADE;
        return fade;
    }
    SpriteSequencePlayer& Mouth(engine::SceneObject& object) {
        // The woman's mouth object already has an Image from Picture, while the man's is bare, so
        // one is added just where it is missing.
        if (!object.GetComponent<engine::Image>()) object.AddComponent<engine::Image>();
        SpriteSequencePlayer& player = object.AddComponent<SpriteSequencePlayer>();
        player.SetSheet(&mouthPictures);
        player.SetInterval(0.1f);
        return player;
    }

    static float Alpha(const ImageFade* fade) { return fade->Image->Color().a; }
    // Listed in story order, so a comparison with a literal vector shows which story's button is
    // wrong. ActiveSelf reads the button's own switch, not the holder's.
    std::vector<bool> ButtonsShown() const {
        std::vector<bool> shown;
        for (const engine::SceneObject* button : buttons) shown.push_back(button->ActiveSelf());
        return shown;
    }
    // Messages in the order they were logged, errors alone. Comparing the whole vector therefore
    // checks their number and order as well as their text.
    std::vector<std::string> Errors() {
        std::vector<std::string> errors;
        for (const engine::LogLine& line : rig.runner.Log().Lines()) {
            if (line.level == LogLevel::Error) errors.push_back(line.message);
        }
        return errors;
    }

    // Choosing: every story button and the hint shown, the stop button hidden, no clip, no mouth
    // moving. With settled, the fades have finished too: speakers gone, hint fully in.
    void ExpectChoosing(bool settled, const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(ButtonsShown(), (std::vector<bool>{true, true, true}));
        EXPECT_FALSE(stop->ActiveSelf());
        EXPECT_EQ(source->Clip(), nullptr);
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_FALSE(femaleMouth->IsPlaying());
        EXPECT_FALSE(maleMouth->IsPlaying());
        // StopClip and the end of a recording only start the fades, so alphas are still on their
        // way in that frame and can be checked only after a wait.
        if (!settled) return;
        for (const ImageFade* picture : {femalePictures[0], femalePictures[1], malePictures[0]}) {
            // Compared exactly, since a fade has to finish on its end value and not merely near
            // it.
            EXPECT_EQ(Alpha(picture), 0) << picture->Owner().Name();
        }
        EXPECT_EQ(Alpha(hintPicture), 1);
        EXPECT_EQ(hintText->text->Color().a, 1);
    }

    gametest::GameRig rig{{.frameSeconds = FRAME}};
    engine::AudioClip* music = nullptr;
    std::vector<engine::AudioClip*> clips;
    engine::AudioSource* source = nullptr;
    STIVoiceOver* voiceOver = nullptr;
    std::vector<engine::SceneObject*> buttons;
    engine::SceneObject* stop = nullptr;
    std::vector<ImageFade*> femalePictures;
    std::vector<ImageFade*> malePictures;
    ImageFade* hintPicture = nullptr;
    TextFade* hintText = nullptr;
    // The mouth sequence is given the addresses of these two sprites, so the deque must keep them
    // in place while the mouths play.
    std::deque<engine::Sprite> sprites = std::deque<engine::Sprite>(2);
    SpriteSequence mouthPictures;
    SpriteSequencePlayer* femaleMouth = nullptr;
    SpriteSequencePlayer* maleMouth = nullptr;
};

TEST_F(STIVoiceOverTest, StartTakesTheOwnAudioSourceAndTheScenesMusic) {
    // SetUp never assigns voiceOver->source, so a match here means the component found the
    // AudioSource on its own object.
    EXPECT_EQ(voiceOver->source.Get(), source);
    engine::AudioSource* channel = AudioController::Instance->BackgroundAudio.Get();
    // The service is offered both the map track and the minigame track; finding this one on the
    // channel shows that the voice-over asked for its own scene's music.
    EXPECT_EQ(channel->Clip(), music);
    EXPECT_TRUE(channel->IsPlaying());
}

// One row per speaker: the story, and which pictures and mouth are that speaker's.
struct SpeakerCase {
    const char* name;
    // Index into clips, buttons and the voice-over's stories, which SetUp fills in the same order.
    int story;
    const char* recording;
    bool female;
};
// Lets GoogleTest print the row by name when a case fails.
std::ostream& operator<<(std::ostream& out, const SpeakerCase& row) { return out << row.name; }

// STIVoiceOverTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class STIVoiceOverSpeaker : public STIVoiceOverTest, public ::testing::WithParamInterface<SpeakerCase> {};

TEST_P(STIVoiceOverSpeaker, AStoryPlaysWithItsSpeakerAndTheStopButtonReturnsToTheChoiceOnce) {
    const SpeakerCase& row = GetParam();
    // From here on the body speaks of the row's speaker and the other one, so the same checks
    // serve both rows and also catch the wrong person being faded in.
    const std::vector<ImageFade*>& speaker = row.female ? femalePictures : malePictures;
    const std::vector<ImageFade*>& other = row.female ? malePictures : femalePictures;
    SpriteSequencePlayer* mouth = row.female ? femaleMouth : maleMouth;
    SpriteSequencePlayer* otherMouth = row.female ? maleMouth : femaleMouth;

    voiceOver->PlayClip(row.recording);
    EXPECT_EQ(source->Clip(), clips[row.story]);
    EXPECT_TRUE(source->IsPlaying());
    std::vector<bool> onlyOwnButton{false, false, false};
    onlyOwnButton[row.story] = true;
    // The chosen story keeps its button while the others disappear, and this happens within the
    // call, before a frame has passed.
    EXPECT_EQ(ButtonsShown(), onlyOwnButton);
    EXPECT_TRUE(stop->ActiveSelf());
    EXPECT_TRUE(mouth->IsPlaying());
    EXPECT_FALSE(otherMouth->IsPlaying());
    // Waits 18 frames, about 0.28 s: enough for the 16-frame fades, yet well short of the shorter
    // recording's 0.75 s.
    rig.runner.RunFor(FADE + 2 * FRAME);
    for (const ImageFade* picture : speaker) EXPECT_EQ(Alpha(picture), 1) << picture->Owner().Name();
    for (const ImageFade* picture : other) EXPECT_EQ(Alpha(picture), 0) << picture->Owner().Name();
    EXPECT_EQ(Alpha(hintPicture), 0);
    EXPECT_EQ(hintText->text->Color().a, 0);
    EXPECT_TRUE(source->IsPlaying()) << "the recording is longer than the fade";
    EXPECT_TRUE(Errors().empty());

    stop->GetComponent<engine::Button>()->Press();
    // Checked without a frame in between, so the buttons, clip and mouths must change within the
    // press itself; the fades have only begun.
    ExpectChoosing(false, "at once");
    // The clip is cleared, so the frame check has nothing left to stop: the screen settles and
    // stays settled past the time the recording would have ended.
    rig.runner.RunFor(FADE + 2 * FRAME);
    ExpectChoosing(true, "once the fades are done");
    // 80 frames are 1.25 s, longer than either recording. Checking each frame matters because a
    // second return to the choice would restart the fades, and the alphas could be back at their
    // end values by the last frame.
    for (int frame = 0; frame < 80; ++frame) {
        rig.runner.Step();
        ASSERT_EQ(Alpha(speaker[0]), 0) << "frame " << frame;
        ASSERT_EQ(Alpha(hintPicture), 1) << "frame " << frame;
    }
    ExpectChoosing(true, "past the recording's own end");
}

INSTANTIATE_TEST_SUITE_P(Speakers, STIVoiceOverSpeaker,
                         ::testing::Values(SpeakerCase{"Woman", 0, "nurse_story", true},
                                           SpeakerCase{"Man", 1, "health_worker", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(STIVoiceOverTest, ARecordingThatEndsReturnsToTheChoiceInTheFrameItEnds) {
    voiceOver->PlayClip("health_worker");
    const double started = rig.runner.RealTime();
    int frames = 0;
    // The limit of 200 frames, a little over 3 s, keeps a recording that never ends from hanging
    // the test; the assertion after the loop tells the two exits apart. About 48 frames are
    // expected.
    while (source->IsPlaying() && frames < 200) {
        EXPECT_TRUE(stop->ActiveSelf()) << "still playing at frame " << frames;
        rig.runner.Step();
        ++frames;
    }
    ASSERT_FALSE(source->IsPlaying());
    // The small allowance covers rounding in the difference of two clock readings.
    EXPECT_GE(rig.runner.RealTime() - started, 0.75 - 1e-9) << "ended by itself, not cut short";
    // No step separates this from the loop's end, so the voice-over must have reacted in the very
    // frame in which the source stopped.
    ExpectChoosing(false, "the frame the end is seen");
    rig.runner.RunFor(FADE + 2 * FRAME);
    ExpectChoosing(true, "afterwards");
}

TEST_F(STIVoiceOverTest, ASecondStoryByADirectCallSwitchesTheRecordingAndKeepsTheFirstSpeakerIn) {
    voiceOver->PlayClip("nurse_story");
    rig.runner.RunFor(0.5);
    // The first recording is half way through its 1 s. No stop comes before this call, so whatever
    // the first story switched on is left as it was.
    voiceOver->PlayClip("health_worker");
    EXPECT_EQ(source->Clip(), clips[1]);
    // Each call hides the buttons of the stories it does not play and shows none: the first hid
    // buttons 1 and 2, the second also hides button 0.
    EXPECT_EQ(ButtonsShown(), (std::vector<bool>{false, false, false})) << "the first story's button goes too";
    EXPECT_TRUE(stop->ActiveSelf());
    // Now 1.1 s after the first start, when the nurse's recording would be over, and 0.6 s into
    // the second one's 0.75 s. Had playback carried on from the old position, it would have ended
    // by now.
    rig.runner.RunFor(0.6);
    EXPECT_TRUE(source->IsPlaying()) << "the second recording plays its own length from its start";
    for (const ImageFade* picture : {femalePictures[0], femalePictures[1], malePictures[0]}) {
        EXPECT_EQ(Alpha(picture), 1) << picture->Owner().Name();
    }
    // Both mouths keep moving because the second call starts the man without stopping the woman.
    // Returning to the choice has to stop and fade out both.
    EXPECT_TRUE(femaleMouth->IsPlaying());
    EXPECT_TRUE(maleMouth->IsPlaying());

    // Brings the second recording to about 0.85 s, past its end at 0.75 s.
    rig.runner.RunFor(0.25);
    ExpectChoosing(false, "the second recording ended");
    rig.runner.RunFor(FADE + 2 * FRAME);
    ExpectChoosing(true, "both speakers out");
}

TEST_F(STIVoiceOverTest, AnUnknownNameLogsTheErrorAndChangesNothing) {
    voiceOver->PlayClip("lullaby");
    voiceOver->PlayClip("nurse_story.wav");
    EXPECT_EQ(Errors(), (std::vector<std::string>{UNKNOWN_NAME_ERROR,
                                                  "No AudioClip named nurse_story.wav was found in VoiceOver list. Please "
                                                  "check if name is correct or if the AudioClip has been added to the list"}))
        << "a name is the file name without its extension";
    // Waits a full fade before checking, since a fade started by mistake would show no change yet
    // right after the calls.
    rig.runner.RunFor(FADE + 2 * FRAME);
    ExpectChoosing(true, "nothing started");
}

TEST_F(STIVoiceOverTest, ASpeakerNeitherWomanNorManPlaysTheRecordingWithoutAnyoneShown) {
    voiceOver->PlayClip("nobody");
    // Exactly one error is logged, and it does not stop the call: the recording, its button and
    // the stop button behave as for the other stories.
    EXPECT_EQ(Errors(), std::vector<std::string>{"Bad Sex selected for story."});
    EXPECT_EQ(source->Clip(), clips[2]);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(ButtonsShown(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(stop->ActiveSelf());
    rig.runner.RunFor(FADE + 2 * FRAME);
    for (const ImageFade* picture : {femalePictures[0], femalePictures[1], malePictures[0]}) {
        EXPECT_EQ(Alpha(picture), 0) << picture->Owner().Name();
    }
    EXPECT_FALSE(femaleMouth->IsPlaying());
    EXPECT_FALSE(maleMouth->IsPlaying());
    EXPECT_EQ(Alpha(hintPicture), 0) << "the hint still goes";
    // With the earlier wait this is about 0.78 s, past the end of the 0.5 s recording. The end is
    // handled as usual even though no speaker was ever shown.
    rig.runner.RunFor(0.5);
    ExpectChoosing(false, "the recording ended");
}

TEST_F(STIVoiceOverTest, AnIndexOutsideTheStoriesIsRefusedBeforeAnythingChanges) {
    // The nearest wrong values on either side of the valid range 0 to 2. Sound and visuals are
    // separate public calls, so each has to check the index for itself.
    for (int index : {-1, 3}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(voiceOver->PlayClipAudio(index), engine::IndexOutOfRangeError);
        EXPECT_THROW(voiceOver->PlayClipVisuals(index), engine::IndexOutOfRangeError);
    }
    // EXPECT_THROW above cannot see the text, so the error is caught again to check that it names
    // the call, the index, the object and the valid range.
    try {
        voiceOver->PlayClipAudio(3);
    } catch (const engine::IndexOutOfRangeError& error) {
        EXPECT_STREQ(error.what(),
                     "PlayClipAudio: story 3 is out of range; the STIVoiceOver on 'Stories' has 3 stories, numbered from 0");
    }
    rig.runner.RunFor(FADE + 2 * FRAME);
    ExpectChoosing(true, "nothing started");
}

// The bundled scene, loaded from the bundled pack: each story button plays its own recording in its
// speaker's voice with no error, and the stop button goes back to the choice.
TEST(STIStoriesScene, EveryStoryButtonPlaysItsOwnRecordingAndStopReturnsToTheChoice) {
    gametest::GameRig rig;
    engine::ContentReport report;
    std::unique_ptr<engine::ContentPack> pack =
        engine::ContentPack::Load(gametest::ContentSubset::BundledContent(), report);
    // The report has to be empty as well: a pack can come back loaded and still have problems
    // listed, which are printed here.
    ASSERT_TRUE(pack && report.Empty()) << report.Format();
    engine::SceneManager::SetPack(pack.get());
    engine::SceneManager::Instance().LoadScene("STIStories");
    rig.runner.Step(2);
    // The manager was given a plain pointer to a pack owned by this test, so it is taken back once
    // the scene is up rather than left pointing at a pack that goes with the test.
    engine::SceneManager::SetPack(nullptr);

    engine::SceneObject* holder = rig.runner.GetWorld().ActiveScene().Find("Canvas/Stories");
    ASSERT_NE(holder, nullptr);
    STIVoiceOver* voiceOver = holder->GetComponent<STIVoiceOver>();
    ASSERT_NE(voiceOver, nullptr);
    // A lower bound, not an exact count, so stories can be added to the scene without changing
    // this test.
    ASSERT_GE(voiceOver->stories.size(), 2u);
    bool woman = false, man = false;
    for (const StoryData& story : voiceOver->stories) {
        SCOPED_TRACE(story.button->Owner().Name());
        woman |= story.sex == Sex::Female;
        man |= story.sex == Sex::Male;
        // Presses the scene's own button instead of calling PlayClip, so a wrong name or a lost
        // listener in the authored scene shows up as the wrong clip or none.
        story.button->Press();
        EXPECT_EQ(voiceOver->source->Clip(), story.audioClip);
        EXPECT_TRUE(voiceOver->source->IsPlaying());
        EXPECT_TRUE(voiceOver->stopButton->ActiveSelf());
        // Lets the per-frame check for a finished recording run once while the clip is playing,
        // before the story is stopped.
        rig.runner.Step();
        voiceOver->stopButton->GetComponent<engine::Button>()->Press();
        EXPECT_FALSE(voiceOver->stopButton->ActiveSelf());
        EXPECT_EQ(voiceOver->source->Clip(), nullptr);
    }
    EXPECT_TRUE(woman && man) << "a story for each speaker";
    // Runs after the loop, so it covers the loading of the scene as well as each play and stop.
    for (const engine::LogLine& line : rig.runner.Log().Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.message;
    }
    EXPECT_EQ(AudioController::Instance->BackgroundAudio->Clip()->Name(), "audio/music/minigame_sti.ogg");
}

}  // namespace
