/*
 * Runs the audio service's static calls against real tones and a real mixer and checks which clip
 * sounds, on which channel and how loud. One fixture builds a complete service and is also the
 * base of the table-driven suites for volume, voice and chicken sounds; a second fixture leaves
 * the service out. Results are read from two sides: the AudioSource gives its clip and whether it
 * plays, while Voices counts what the mixer sounds, which also shows layered one-shots. Time
 * passes only through the runner, so the clip lengths and the waits in the tests belong together.
 * The genders of player and guide are static state that decides the default voice.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Errors.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/character/MainCharacterController.h"
#include "game/core/GameManager.h"
#include "game/speech/AudioController.h"
#include "game/speech/ButtonWithAudio.h"
#include "game/speech/Localization.h"
#include "game/speech/TextWithSpeech.h"
#include "tests/game/speech/AudioTestSupport.h"

namespace {

using audiotest::Voices;
using engine::AudioClip;
using engine::AudioSource;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// A service with its seven channels on child objects, tables of real clips, and a spoken line
// with a male (0.5 s) and a female (0.8 s) voice. Effect clips are long so that the mixer still
// sounds them while a test looks; the guide is male unless a test says otherwise.
class AudioControllerTest : public ::testing::Test {
public:
    // Resets the static genders first, since a value set by one test would otherwise reach the
    // next. The clips are made before the tables that point to them, and channels and tables are
    // filled before the closing step: the walking channel takes its clip when the service starts,
    // so a walking pair added later would come too late for it.
    void SetUp() override {
        MainCharacterController::Gender = Sex::Male;
        Crossway::GameManager::GuidingCharacterChosen.Gender = Sex::Male;
        jump = &clips.Make("jump", 3);
        crash = &clips.Make("crash", 3);
        jumpAlternative = &clips.Make("jump_alternative", 3);
        walk = &clips.Make("walk", 0.5);
        walkAlternative = &clips.Make("walk_alternative", 0.5);
        click = &clips.Make("click", 3);
        swipe = &clips.Make("swipe", 3);
        // Music, walking and voices are short, unlike the effects, so that a test can run past
        // their end.
        mapTrack = &clips.Make("map", 0.5);
        mapAlternative = &clips.Make("map_alternative", 0.5);
        menuTrack = &clips.Make("menu", 0.5);
        maleVoice = &clips.Make("hello_male", 0.5);
        femaleVoice = &clips.Make("hello_female", 0.8);
        for (const char* name : {"hello_1", "hello_2", "hello_3"}) hellos.push_back(&clips.Make(name, 3));
        for (const char* name : {"bock_1", "bock_2", "bock_3"}) bocks.push_back(&clips.Make(name, 3));
        feathers.push_back(&clips.Make("feather", 3));

        engine::SceneObject& root = runner.CreateObject("Audio");
        controller = &root.AddComponent<AudioController>();
        auto channel = [&](const char* name) { return &runner.CreateObject(name, &root).AddComponent<AudioSource>(); };
        controller->BackgroundAudio = channel("Music");
        controller->SpeakingAudio = channel("Speech");
        controller->MainCharacterSpeakingAudio = channel("PlayerSpeech");
        controller->SfxAudio = channel("Effects");
        controller->UIAudio = channel("Interface");
        controller->VideoAudio = channel("Video");
        controller->WalkingAudio = channel("Walking");
        // Jump and Walking appear twice, each time with the alternative later, so a lookup that
        // took the last pair would play the wrong clip.
        controller->SfxSoundRefs = {{SfxSound::Jump, jump},
                                    {SfxSound::Walking, walk},
                                    {SfxSound::Jump, jumpAlternative},
                                    {SfxSound::Crash, crash},
                                    {SfxSound::Walking, walkAlternative}};
        // The later ButtonClick pair leads to the jump clip, which the effects table also uses.
        // After one Jump and one ButtonClick there must be one voice of jump; two would mean that
        // the click lookup went past its first pair.
        controller->UISoundRefs = {{UISound::ButtonClick, click}, {UISound::Swipe, swipe}, {UISound::ButtonClick, jump}};
        controller->BackgroundMusicRefs = {{BackgroundMusic::Map, mapTrack},
                                           {BackgroundMusic::Menu_CharacterCreation, menuTrack},
                                           {BackgroundMusic::Map, mapAlternative}};
        controller->ChickenHellos = hellos;
        controller->ChickenBocks = bocks;
        controller->ChickenFeatherCluck = feathers;

        line.SetIdentity("speech/hello", "TextWithSpeech");
        line.Localizations = {{Language::English, maleVoice, "Hello", Sex::Male},
                              {Language::English, femaleVoice, "Hello", Sex::Female}};
        // The answer shares the line's clips, so only IsAnswer can account for a different channel
        // or voice.
        answer.SetIdentity("speech/yes", "TextWithSpeech");
        answer.IsAnswer = true;
        answer.Localizations = line.Localizations;

        runner.Step();  // the service starts
    }

    AudioSource& Speech() { return *controller->SpeakingAudio; }
    AudioSource& PlayerSpeech() { return *controller->MainCharacterSpeakingAudio; }

    // The order of these members matters: clips asks the runner for its folder while it is being
    // built, so the runner has to stand above it. Destruction runs the other way, and the clips go
    // while the audio system and the runner still exist.
    engine::HeadlessRunner runner;
    engine::AudioSystem audio;
    audiotest::ClipMaker clips{runner.Platform().AppDataPath()};
    AudioClip *jump, *crash, *jumpAlternative, *walk, *walkAlternative, *click, *swipe;
    AudioClip *mapTrack, *mapAlternative, *menuTrack, *maleVoice, *femaleVoice;
    std::vector<AudioClip*> hellos, bocks, feathers;
    AudioController* controller = nullptr;
    TextWithSpeech line;
    TextWithSpeech answer;
};

TEST_F(AudioControllerTest, OneInstanceSurvivesSceneLoadsAndALaterCopyRemovesItself) {
    ASSERT_TRUE(audio.HasDevice());
    engine::World& world = runner.GetWorld();
    EXPECT_EQ(AudioController::Instance.Get(), controller);
    EXPECT_EQ(&controller->Owner().GetScene(), &world.PersistentScene());

    engine::SceneObject& copyObject = runner.CreateObject("AudioCopy");
    AudioController& copy = copyObject.AddComponent<AudioController>();
    // The Ref is taken before the step because the copy's object is gone after it; the Ref then
    // reads as empty, where a plain reference would dangle.
    engine::Ref<engine::SceneObject> copyRef(copyObject);
    // In the copy's table Jump leads to crash, so a voice of the jump clip further down proves
    // that the first service's table was used.
    copy.SfxSoundRefs = {{SfxSound::Jump, crash}};
    runner.Step();
    EXPECT_FALSE(copyRef) << "the copy destroys its own object";
    EXPECT_EQ(AudioController::Instance.Get(), controller);
    AudioController::PlaySound(SfxSound::Jump, 1);
    EXPECT_THAT(Voices(audio, *jump), SizeIs(1)) << "the first scene's tables stay in use";

    // The scene is fetched before the switch, since ActiveScene names the new one afterwards. The
    // service outlives the unloading because it sits in the persistent scene.
    engine::Scene& first = world.ActiveScene();
    world.SetActiveScene(world.CreateScene("Next"));
    world.UnloadScene(first);
    EXPECT_EQ(AudioController::Instance.Get(), controller);

    // A new game destroys the service; the next copy then registers itself.
    engine::Destroy(controller->Owner());
    // The next service is created only once Instance is empty; made earlier, it would count as a
    // copy and remove itself.
    runner.Step();
    EXPECT_FALSE(AudioController::Instance);
    AudioController& next = runner.CreateWith<AudioController>("AudioNext");
    EXPECT_EQ(AudioController::Instance.Get(), &next);
}

TEST_F(AudioControllerTest, WalkingChannelTakesTheFirstWalkingClipAndRestartsOnPlay) {
    AudioSource& walking = *controller->WalkingAudio;
    EXPECT_EQ(walking.Clip(), walk);
    EXPECT_FALSE(walking.IsPlaying());
    AudioController::PlayWalkingSound();
    runner.RunFor(0.3);
    // Without a restart the clip from the first call would reach its end at 0.5 s, before the look
    // at 0.6 s.
    AudioController::PlayWalkingSound();  // from the beginning again
    runner.RunFor(0.3);
    EXPECT_TRUE(walking.IsPlaying()) << "0.6 s after the first start, 0.3 s into the restarted 0.5 s clip";
    AudioController::StopWalkingSound();
    EXPECT_FALSE(walking.IsPlaying());
}

TEST_F(AudioControllerTest, TablesUseTheFirstPairAndAMissingNamePlaysNothing) {
    AudioController::PlaySound(SfxSound::Jump, 1);
    AudioController::PlaySound(UISound::ButtonClick, 1);
    EXPECT_THAT(Voices(audio, *jump), SizeIs(1)) << "the Jump pair, not the click table's later ButtonClick pair";
    EXPECT_THAT(Voices(audio, *jumpAlternative), IsEmpty());
    EXPECT_THAT(Voices(audio, *click), SizeIs(1));

    // Both channels are silenced first, so that anything playing afterwards could only come from
    // the two names without a pair.
    controller->SfxAudio->Stop();
    controller->UIAudio->Stop();
    AudioController::PlaySound(SfxSound::Fireworks, 1);
    AudioController::PlaySound(UISound::Toggle, 1);
    EXPECT_FALSE(controller->SfxAudio->IsPlaying());
    EXPECT_FALSE(controller->UIAudio->IsPlaying());
}

// Two Jumps give two voices of the same clip, so a one-shot adds a voice and does not replace the
// one before. No time passes between the calls and the counts, and so nothing has run out.
TEST_F(AudioControllerTest, OneShotsLayerOnTheirChannel) {
    AudioController::PlaySound(SfxSound::Jump, 1);
    AudioController::PlaySound(SfxSound::Jump, 1);
    AudioController::PlaySound(SfxSound::Crash, 1);
    AudioController::PlaySound(UISound::Swipe, 1);
    EXPECT_THAT(Voices(audio, *jump), SizeIs(2));
    EXPECT_THAT(Voices(audio, *crash), SizeIs(1));
    EXPECT_THAT(Voices(audio, *swipe), SizeIs(1));
    EXPECT_FALSE(Speech().IsPlaying());
}

// One requested volume and the two places where it shows. The request is clamped to 0..1 and then
// scaled for the mixer: 1.7 becomes 1 and 128, 0.5 stays 0.5 and becomes 64.
struct VolumeCase {
    const char* label;
    float asked;
    float played;   // the speech channel's volume
    int mixer;      // what the mixer plays at, 0..128
};

// GoogleTest finds this overload by the argument's type and prints the label instead of the raw
// bytes of the row.
void PrintTo(const VolumeCase& row, std::ostream* out) { *out << row.label; }

class VolumeTest : public AudioControllerTest, public ::testing::WithParamInterface<VolumeCase> {};

// The one-shots are judged by their mixer voices alone, speech also by its channel's volume.
// Sex::Other falls back to the guide, who is male here, so the male clip is the one to look for.
TEST_P(VolumeTest, IsClampedForEffectsInterfaceSoundsAndSpeech) {
    const VolumeCase& row = GetParam();
    AudioController::PlaySound(SfxSound::Jump, row.asked);
    AudioController::PlaySound(UISound::Swipe, row.asked);
    // The result is the clip's length, so it is above 0 even for the row played at volume 0. That
    // row still expects one voice, of volume 0, in each list: a silent sound is playing, not
    // skipped.
    EXPECT_GT(AudioController::PlaySpeech(&line, row.asked, Sex::Other), 0);
    EXPECT_THAT(Voices(audio, *jump), ElementsAre(row.mixer));
    EXPECT_THAT(Voices(audio, *swipe), ElementsAre(row.mixer));
    EXPECT_FLOAT_EQ(Speech().Volume(), row.played);
    EXPECT_THAT(Voices(audio, *maleVoice), ElementsAre(row.mixer));
}

// The label becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Volumes, VolumeTest,
                         ::testing::Values(VolumeCase{"AboveOnePlaysAtOne", 1.7f, 1, MIX_MAX_VOLUME},
                                           VolumeCase{"BelowZeroPlaysSilently", -0.2f, 0, 0},
                                           VolumeCase{"InRangeIsKept", 0.5f, 0.5f, MIX_MAX_VOLUME / 2}),
                         [](const auto& info) { return std::string(info.param.label); });

// NaN fails every ordered comparison, so limiting it to 0..1 by comparing is no protection. The
// call throws instead, and nothing has started on either channel by then.
TEST_F(AudioControllerTest, NotANumberIsRefusedAsAVolume) {
    EXPECT_THROW(AudioController::PlaySound(SfxSound::Jump, std::nanf("")), engine::ArgumentError);
    EXPECT_THROW(AudioController::PlaySpeech(&line, std::nanf(""), Sex::Other), engine::ArgumentError);
    EXPECT_FALSE(controller->SfxAudio->IsPlaying());
    EXPECT_FALSE(Speech().IsPlaying());
}

// Which voice speaks a line: a non-answer in the voice asked for (Other: the guide's), an answer
// always in the player's.
struct VoiceCase {
    const char* label;
    bool isAnswer;
    Sex player;
    Sex guide;
    Sex asked;
    bool female;  // the female clip plays, else the male one
};

void PrintTo(const VoiceCase& row, std::ostream* out) { *out << row.label; }

class SpeechVoiceTest : public AudioControllerTest, public ::testing::WithParamInterface<VoiceCase> {};

// The genders are changed after the service has started, so they have to be read at each call. The
// two voices differ in length, which lets the returned seconds identify the clip too: 0.5 for
// male, 0.8 for female.
TEST_P(SpeechVoiceTest, PicksTheChannelAndTheClip) {
    const VoiceCase& row = GetParam();
    MainCharacterController::Gender = row.player;
    Crossway::GameManager::GuidingCharacterChosen.Gender = row.guide;
    AudioClip* expected = row.female ? femaleVoice : maleVoice;

    const float seconds = AudioController::PlaySpeech(row.isAnswer ? &answer : &line, 1, row.asked);
    EXPECT_NEAR(seconds, row.female ? 0.8 : 0.5, 0.01);
    AudioSource& used = row.isAnswer ? PlayerSpeech() : Speech();
    AudioSource& other = row.isAnswer ? Speech() : PlayerSpeech();
    EXPECT_EQ(used.Clip(), expected);
    EXPECT_TRUE(used.IsPlaying());
    EXPECT_FALSE(other.IsPlaying());
    // The unused channel has never been given a clip, so null shows that the call did not touch it
    // at all.
    EXPECT_EQ(other.Clip(), nullptr);
}

// In both answer rows player and guide differ in sex, so taking the guide's voice for an answer
// would pick the wrong clip. The row with a male player also asks for female, which an answer has
// to ignore.
INSTANTIATE_TEST_SUITE_P(
    Voices, SpeechVoiceTest,
    ::testing::Values(VoiceCase{"OtherGivesTheGuidesVoice", false, Sex::Male, Sex::Female, Sex::Other, true},
                      VoiceCase{"MaleAskedOfAFemaleGuide", false, Sex::Male, Sex::Female, Sex::Male, false},
                      VoiceCase{"FemaleAskedOfAMaleGuide", false, Sex::Male, Sex::Male, Sex::Female, true},
                      VoiceCase{"AnswerOfAMalePlayerAskedFemale", true, Sex::Male, Sex::Female, Sex::Female, false},
                      VoiceCase{"AnswerOfAFemalePlayerAskedOther", true, Sex::Female, Sex::Male, Sex::Other, true}),
    [](const auto& info) { return std::string(info.param.label); });

// The second call comes 0.3 s in, finds the default clip already playing, returns 0 and leaves it
// alone. The look at 0.55 s is just past the end at 0.5 s; a restart would have kept the clip
// sounding until 0.8 s.
TEST_F(AudioControllerTest, TheSameLineInItsOwnVoiceIsNotRestarted) {
    EXPECT_NEAR(AudioController::PlaySpeech(&line, 1, Sex::Other), 0.5, 0.01);
    runner.RunFor(0.3);
    EXPECT_EQ(AudioController::PlaySpeech(&line, 1, Sex::Male), 0) << "male is the guide's voice: the default clip";
    runner.RunFor(0.25);
    EXPECT_FALSE(Speech().IsPlaying()) << "it ended 0.5 s after the first call";

    EXPECT_NEAR(AudioController::PlaySpeech(&line, 1, Sex::Other), 0.5, 0.01) << "an ended line plays again";
}

// The guide is male, so the female clip is not the line's default, and asking for it again is not
// held back as a repeat. Started over at 0.3 s, the 0.8 s clip ends at 1.1 s; the looks at 0.9 s
// and 1.15 s lie on either side of that. Without the restart it would be silent from 0.8 s.
TEST_F(AudioControllerTest, TheSameLineInAnotherVoiceStartsOver) {
    EXPECT_NEAR(AudioController::PlaySpeech(&line, 1, Sex::Female), 0.8, 0.01);
    runner.RunFor(0.3);
    EXPECT_NEAR(AudioController::PlaySpeech(&line, 1, Sex::Female), 0.8, 0.01);
    runner.RunFor(0.6);
    EXPECT_TRUE(Speech().IsPlaying()) << "restarted 0.3 s in, so it sounds until 1.1 s";
    runner.RunFor(0.25);
    EXPECT_FALSE(Speech().IsPlaying());
}

TEST_F(AudioControllerTest, ANewLineOnAChannelCutsTheLastWhileTheOtherChannelSpeaksOn) {
    TextWithSpeech other;
    other.SetIdentity("speech/bye", "TextWithSpeech");
    // The female clip is entered as the male voice on purpose: the guide's voice finds it, and it
    // can still be told apart from the clip of the line it cuts.
    other.Localizations = {{Language::English, femaleVoice, "Bye", Sex::Male}};
    AudioController::PlaySpeech(&answer, 1, Sex::Other);
    AudioController::PlaySpeech(&line, 1, Sex::Other);
    AudioController::PlaySpeech(&other, 1, Sex::Other);
    EXPECT_EQ(Speech().Clip(), femaleVoice);
    // The answer and the first line both use this clip on different channels, so two voices here
    // would mean that the first line was not cut.
    EXPECT_THAT(Voices(audio, *maleVoice), SizeIs(1)) << "only the player's line is left in the male voice";
    EXPECT_TRUE(PlayerSpeech().IsPlaying());
}

// The two stop calls each end one channel only, which the player's line shows by going on after
// StopSpeakingSpeech.
TEST_F(AudioControllerTest, SpeechPlayingHearsOnlyTheSpeakingChannel) {
    AudioController::PlaySpeech(&answer, 1, Sex::Other);
    EXPECT_TRUE(PlayerSpeech().IsPlaying());
    EXPECT_FALSE(AudioController::SpeechPlaying());

    AudioController::PlaySpeech(&line, 1, Sex::Other);
    EXPECT_TRUE(AudioController::SpeechPlaying());
    AudioController::StopSpeakingSpeech();
    EXPECT_FALSE(AudioController::SpeechPlaying());
    EXPECT_TRUE(PlayerSpeech().IsPlaying());
    AudioController::StopMainSpeech();
    EXPECT_FALSE(PlayerSpeech().IsPlaying());
}

// Two kinds of missing clip end differently. If the text has a default clip but none in the asked
// voice, the channel is given no clip and falls silent. If it has no default clip, the call
// returns 0 before it touches the channel, even when the asked voice exists.
TEST_F(AudioControllerTest, MissingClipsPlayNothing) {
    // No clip in the asked voice: the channel is emptied, which ends the line it spoke.
    TextWithSpeech maleOnly;
    maleOnly.SetIdentity("speech/male_only", "TextWithSpeech");
    // The clip differs from the line's voices, so this text's default is not the clip already
    // playing, which would make the call look like a repeat.
    maleOnly.Localizations = {{Language::English, menuTrack, "Only", Sex::Male}};
    AudioController::PlaySpeech(&line, 1, Sex::Other);
    EXPECT_EQ(AudioController::PlaySpeech(&maleOnly, 1, Sex::Female), 0);
    EXPECT_EQ(Speech().Clip(), nullptr);
    EXPECT_FALSE(Speech().IsPlaying());

    // No default clip (the guide is male, the text has only a female voice): nothing changes.
    TextWithSpeech femaleOnly;
    femaleOnly.SetIdentity("speech/female_only", "TextWithSpeech");
    femaleOnly.Localizations = {{Language::English, femaleVoice, "Only", Sex::Female}};
    // The part above emptied the channel, so the line is started again to have something the
    // refused calls could disturb.
    AudioController::PlaySpeech(&line, 1, Sex::Other);
    EXPECT_EQ(AudioController::PlaySpeech(&femaleOnly, 1, Sex::Female), 0);
    // The length is that of the default clip as well, so it is 0 although a female clip is there.
    EXPECT_EQ(AudioController::GetClipLength(&femaleOnly), 0);
    EXPECT_EQ(AudioController::PlaySpeech(nullptr, 1, Sex::Other), 0);
    EXPECT_EQ(Speech().Clip(), maleVoice);
    EXPECT_TRUE(Speech().IsPlaying());
    EXPECT_EQ(runner.Log().Count(LogLevel::Warning), 0);
}

// The default voice is the guide's for a line and the player's for an answer. With a female guide
// and a male player, the same localizations therefore give 0.8 s and 0.5 s.
TEST_F(AudioControllerTest, GetClipLengthIsTheDefaultClipsAndPlaysNothing) {
    Crossway::GameManager::GuidingCharacterChosen.Gender = Sex::Female;
    EXPECT_NEAR(AudioController::GetClipLength(&line), 0.8, 0.01);
    MainCharacterController::Gender = Sex::Male;
    EXPECT_NEAR(AudioController::GetClipLength(&answer), 0.5, 0.01);
    EXPECT_EQ(AudioController::GetClipLength(nullptr), 0);
    EXPECT_FALSE(Speech().IsPlaying());
    EXPECT_FALSE(PlayerSpeech().IsPlaying());
}

// The fixture's music source does not loop, which makes the end of a track visible. The repeated
// request at 0.3 s must not restart it: at 0.55 s it is over, while a restarted track would sound
// until 0.8 s.
TEST_F(AudioControllerTest, BackgroundMusicGoesOnUntilStoppedThenStartsAgain) {
    AudioSource& music = *controller->BackgroundAudio;
    AudioController::ChangeBackgroundMusic(BackgroundMusic::Map);
    EXPECT_EQ(music.Clip(), mapTrack) << "the first Map pair";
    runner.RunFor(0.3);
    AudioController::ChangeBackgroundMusic(BackgroundMusic::Map);
    runner.RunFor(0.25);
    EXPECT_FALSE(music.IsPlaying()) << "the same track went on and ended 0.5 s after it started";

    AudioController::ChangeBackgroundMusic(BackgroundMusic::Menu_CharacterCreation);
    EXPECT_EQ(music.Clip(), menuTrack);
    AudioController::ChangeBackgroundMusic(BackgroundMusic::Minigame_STI);  // no pair: nothing changes
    EXPECT_EQ(music.Clip(), menuTrack);
    EXPECT_TRUE(music.IsPlaying());

    AudioController::ChangeBackgroundMusic(BackgroundMusic::Map);
    runner.RunFor(0.3);
    // Stopping also takes the clip off the channel, so nothing marks Map as the current track and
    // the next request starts it. Had it gone on from 0.3 s, it would have been over 0.3 s later.
    AudioController::StopBackground();
    EXPECT_EQ(music.Clip(), nullptr);
    EXPECT_FALSE(music.IsPlaying());
    AudioController::ChangeBackgroundMusic(BackgroundMusic::Map);
    runner.RunFor(0.3);
    EXPECT_TRUE(music.IsPlaying()) << "after a stop the same track starts from the beginning";
}

// PlaySound(Jump) and PlaySound(Crash) are sounding when the chicken call comes.
struct ChickenCase {
    const char* label;
    std::function<void()> call;
    // A pointer to the member, because the rows are built before any fixture object exists; the
    // test applies it to itself. The fixture's members are public so that the rows can name them.
    std::vector<AudioClip*> AudioControllerTest::*clips;
    bool cutsOthers;
};

void PrintTo(const ChickenCase& row, std::ostream* out) { *out << row.label; }

class ChickenTest : public AudioControllerTest, public ::testing::WithParamInterface<ChickenCase> {};

// Which clip of an array is played is random, so the voices are counted over the whole array and
// must come to one. The Jump and Crash voices started before the call stay at one each if it
// layers, and drop to none if it cuts.
TEST_P(ChickenTest, CallsLayerAndCollisionsCutTheOtherEffects) {
    const ChickenCase& row = GetParam();
    AudioController::PlaySound(SfxSound::Jump, 1);
    AudioController::PlaySound(SfxSound::Crash, 1);
    row.call();
    const size_t left = row.cutsOthers ? 0 : 1;
    EXPECT_THAT(Voices(audio, *jump), SizeIs(left));
    EXPECT_THAT(Voices(audio, *crash), SizeIs(left));
    size_t sounding = 0;
    for (AudioClip* clip : this->*row.clips) {
        for (int volume : Voices(audio, *clip)) {
            EXPECT_EQ(volume, MIX_MAX_VOLUME) << "at full volume";
            ++sounding;
        }
    }
    EXPECT_EQ(sounding, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Chickens, ChickenTest,
    ::testing::Values(ChickenCase{"RandomChickenLayers", AudioController::PlayRandomChicken, &AudioControllerTest::hellos, false},
                      ChickenCase{"CollisionCuts", AudioController::PlayChickenCollison, &AudioControllerTest::bocks, true},
                      ChickenCase{"FeatherFallCuts", AudioController::PlayChickenFeatherFall,
                                  &AudioControllerTest::feathers, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AudioControllerTest, ChickenClipsAreDrawnFromTheWholeArray) {
    // A fixed seed gives the same draws in every run. Forty draws from three clips leave any one
    // of them out with a chance of about one in ten million, so an array end that is never reached
    // shows up clearly.
    engine::Random::InitState(7);
    std::set<AudioClip*> heard;
    for (int call = 0; call < 40; ++call) {
        // Each collision cuts the effects before it, so only the newest clip sounds at each look
        // and voices do not pile up over the forty calls.
        AudioController::PlayChickenCollison();
        for (AudioClip* clip : bocks) {
            if (!Voices(audio, *clip).empty()) heard.insert(clip);
        }
    }
    EXPECT_EQ(heard, std::set<AudioClip*>(bocks.begin(), bocks.end())) << "the last clip of the array is reached too";
}

TEST_F(AudioControllerTest, TheVideoChannelIsHandedOut) {
    // The addresses are compared: the caller gets the service's own source to work with.
    EXPECT_EQ(AudioController::GetVideoAudioChannel(), controller->VideoAudio.Get());
}

TEST_F(AudioControllerTest, AnUnsetChannelIsNamedAndStaysSilent) {
    // The channel is taken away after the start, so the calls themselves have to notice it. Each
    // of the two reports it once and returns without throwing, which makes two warnings.
    controller->SfxAudio = nullptr;
    AudioController::PlaySound(SfxSound::Jump, 1);
    AudioController::PlayChickenCollison();
    EXPECT_THAT(Voices(audio, *jump), IsEmpty());
    EXPECT_EQ(runner.Log().Count(LogLevel::Warning, "AudioController on 'Audio': SfxAudio is not set"), 2);
}

TEST_F(AudioControllerTest, AButtonWithAudioClicksOncePerPress) {
    ButtonWithAudio& button = runner.CreateWith<ButtonWithAudio>("Button");
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    runner.Step();
    button.Press();
    EXPECT_THAT(Voices(audio, *click), ElementsAre(MIX_MAX_VOLUME));
    // Switching the button off and on must not add a second click listener. If it did, the second
    // press would click twice and three voices would sound instead of two; the 3 s clip keeps the
    // first click in the count.
    button.Owner().SetActive(false);
    button.Owner().SetActive(true);
    runner.Step();
    button.Press();
    EXPECT_THAT(Voices(audio, *click), SizeIs(2)) << "one more click, layered";
    EXPECT_EQ(clicks, 2) << "the button's other listeners run as usual";
}

// The same runner, audio system and clips with no service in the world, for calls made while
// Instance is empty. The guide's gender is still set, because the default voice of a line depends
// on it.
class NoAudioControllerTest : public ::testing::Test {
protected:
    void SetUp() override { Crossway::GameManager::GuidingCharacterChosen.Gender = Sex::Male; }

    engine::HeadlessRunner runner;
    engine::AudioSystem audio;
    audiotest::ClipMaker clips{runner.Platform().AppDataPath()};
};

TEST_F(NoAudioControllerTest, SoundsAreSkippedQuietlyStopBackgroundWarnsAndTheRestRefuse) {
    TextWithSpeech line;
    line.SetIdentity("speech/hello", "TextWithSpeech");
    line.Localizations = {{Language::English, &clips.Make("hello", 0.5), "Hello", Sex::Male}};
    runner.Step();
    // The log is emptied after the step, so that the lines counted below come from the calls
    // alone.
    runner.Log().Clear();

    AudioController::PlaySound(SfxSound::Jump, 1);
    AudioController::PlaySound(UISound::ButtonClick, 1);
    EXPECT_EQ(AudioController::PlaySpeech(&line, 1, Sex::Other), 0);
    AudioController::ChangeBackgroundMusic(BackgroundMusic::Map);
    EXPECT_NEAR(AudioController::GetClipLength(&line), 0.5, 0.01) << "needs no service";
    EXPECT_THAT(runner.Log().Lines(), IsEmpty());

    // This call comes after the check for an empty log, since it adds the one line that is
    // expected.
    AudioController::StopBackground();
    ASSERT_THAT(runner.Log().Lines(), SizeIs(1));
    EXPECT_EQ(runner.Log().Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(runner.Log().Lines()[0].message, "No Instance found for AudioController");

    const std::vector<std::pair<const char*, std::function<void()>>> needInstance = {
        {"StopMainSpeech", AudioController::StopMainSpeech},
        {"StopSpeakingSpeech", AudioController::StopSpeakingSpeech},
        {"SpeechPlaying", [] { (void)AudioController::SpeechPlaying(); }},
        {"PlayWalkingSound", AudioController::PlayWalkingSound},
        {"StopWalkingSound", AudioController::StopWalkingSound},
        {"PlayRandomChicken", AudioController::PlayRandomChicken},
        {"PlayChickenCollison", AudioController::PlayChickenCollison},
        {"PlayChickenFeatherFall", AudioController::PlayChickenFeatherFall},
        {"GetVideoAudioChannel", [] { (void)AudioController::GetVideoAudioChannel(); }},
    };
    // Calls that cannot go on without a service throw, and the error has to name the call that was
    // made. The failure line is reached only if nothing was thrown; an exception of another type
    // is not caught here and fails the test by itself.
    for (const auto& [name, call] : needInstance) {
        try {
            call();
            ADD_FAILURE() << name << " went on without a service";
        } catch (const engine::InvalidOperationError& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(std::string("No Instance found for AudioController: ") + name));
        }
    }
}

}  // namespace
