/*
 * Runs the video screen in a small scene and checks a playback from start to follow-up. A
 * VideoEvent goes in through PlayVideo or its own Open; the manager shows its holder, lets the
 * player run, and at the end completes the event's requirement, opens the follow-up or else the
 * map, and hides again. Two clocks matter: the clip plays in real time, while the 1 s minimum
 * before the end steps counts game time. The manager is reached through the static Instance, so a
 * rig must have gone through Begin before anything can play.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Errors.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/GenericGameScreen.h"
#include "game/core/LearningFlow.h"
#include "game/core/QuestionnaireRequirement.h"
#include "game/core/VideoEvent.h"
#include "game/screens/VideoManager.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/video/VideoFiles.h"
#include "tests/game/character/CreationRig.h"

namespace creationtest {
namespace {

using engine::videotest::CLIP_SECONDS;

// The video screen as content lays it out (the manager and its player on one object, the visible
// root with the backdrop and the picture under it), the 3 s test clip, the video's
// requirement, and background music playing. The game manager has no dilemmas.
class VideoRig : public Rig {
public:
    // Only wires the scene; nothing is started on purpose until Begin. The event, requirement and
    // clip are plain members, so a test can still change them between construction and PlayVideo.
    VideoRig() {
        clip.SetIdentity("video/story.webm", "VideoClip");
        clip.SetFullPath(engine::videotest::ClipFile("clip.webm"));
        requirement.SetIdentity("requirements/story_watched", "QuestionnaireRequirement");
        video.SetIdentity("videos/story", "VideoEvent");
        video.Video = &clip;
        video.completesRequirement = &requirement;
        communityContent.SetIdentity("screens/community", "GenericGameScreen");
        communityContent._gameScreenToOpen = "community";
        flow.SetIdentity("flows/next", "LearningFlow");
        flow.MapChoiceText = "Where now?";

        database.SetIdentity("dilemmas/database", "DilemmaDatabase");
        game = &runner.CreateObject("Game");
        // Inactive before the game manager is added, so its Database is already set when Begin
        // activates the object.
        game->SetActive(false);
        game->AddComponent<Crossway::GameManager>().Database = &database;

        screenObject = &runner.CreateObject("VideoScreen", canvas);
        screenObject->ReplaceTransform<engine::RectTransform>();
        player = &screenObject->AddComponent<engine::VideoPlayer>();
        // Shares the object with the player. Its VideoPlayer reference is left unset here, because
        // the start test checks that the manager takes the player beside it.
        manager = &screenObject->AddComponent<VideoManager>();
        holder = &runner.CreateObject("Holder", screenObject);
        backdrop = &runner.CreateObject("Backdrop", holder).AddComponent<engine::Image>();
        picture = &runner.CreateObject("Picture", holder).AddComponent<engine::Image>();
        player->SetTargetImage(picture);
        manager->BackgroundImage.Reset(backdrop);
        manager->holder.Reset(holder);

        music = named.at("music_Map");
        // The music needs a clip and has to be playing before a video starts; otherwise the later
        // check that the channel's clip became null would prove nothing.
        sounds->BackgroundAudio->SetClip(music);
        sounds->BackgroundAudio->Play();
    }

    void Begin() {
        game->SetActive(true);
        canvas->SetActive(true);
        runner.Step();
    }

    // The end steps have all run.
    bool Ended() const {
        // All three are required because IsVideoPlaying turns false as soon as the player stops,
        // while the holder may still be showing during the rest of the 1 s wait. Waiting for the
        // conjunction works in whatever order the end steps run.
        return !holder->ActiveSelf() && !backdrop->Owner().ActiveSelf() && !player->Enabled();
    }

    engine::testsupport::TempFolder folder;
    engine::VideoClip clip;
    QuestionnaireRequirement requirement;
    Crossway::VideoEvent video;
    GenericGameScreen communityContent;
    Crossway::LearningFlow flow;
    Crossway::DilemmaDatabase database;
    engine::SceneObject* game = nullptr;
    engine::SceneObject* screenObject = nullptr;
    engine::VideoPlayer* player = nullptr;
    VideoManager* manager = nullptr;
    engine::SceneObject* holder = nullptr;
    engine::Image* backdrop = nullptr;
    engine::Image* picture = nullptr;
    engine::AudioClip* music = nullptr;
};

TEST(VideoScreenStartTest, TakesItsPlayerRoutesTheSoundAndHides) {
    VideoRig rig;
    rig.Begin();
    EXPECT_EQ(VideoManager::Instance.Get(), rig.manager);
    EXPECT_EQ(rig.manager->VideoPlayer.Get(), rig.player);
    EXPECT_EQ(rig.player->GetAudioSource(), rig.sounds->VideoAudio.Get());
    EXPECT_FALSE(rig.holder->ActiveSelf());
    EXPECT_FALSE(VideoManager::IsVideoPlaying());

    // A second screen starts without taking over.
    engine::SceneObject& second = rig.runner.CreateObject("SecondVideo", rig.canvas);
    // The second manager gets a player of its own, so the only thing the two screens compete for
    // is Instance, which the first one keeps.
    second.AddComponent<engine::VideoPlayer>();
    second.AddComponent<VideoManager>();
    rig.runner.Step();
    EXPECT_EQ(VideoManager::Instance.Get(), rig.manager);
}

// Needs Instance to be empty, so no rig is built. The null event gives an ArgumentError even
// though the screen is missing too, which means the argument is checked before the screen.
TEST(VideoScreenStartTest, WithoutAScreenNothingPlays) {
    EXPECT_FALSE(VideoManager::IsVideoPlaying());
    Crossway::VideoEvent video;
    video.SetIdentity("videos/story", "VideoEvent");
    EXPECT_THROW(VideoManager::PlayVideo(&video), engine::InvalidOperationError);
    EXPECT_THROW(VideoManager::PlayVideo(nullptr), engine::ArgumentError);
}

TEST(VideoScreenPlayTest, PlayingShowsTheScreenSilencesTheMusicAndSoundsOnTheVideoChannel) {
    VideoRig rig;
    rig.Begin();
    rig.video.OpensAfter = &rig.communityContent;
    // Goes through the event's own Open instead of PlayVideo, to show that content opened this way
    // reaches the same manager with its follow-up.
    rig.video.Open();
    EXPECT_TRUE(rig.holder->ActiveSelf());
    EXPECT_TRUE(rig.backdrop->Owner().ActiveSelf());
    EXPECT_TRUE(VideoManager::IsVideoPlaying());
    EXPECT_EQ(rig.player->Clip(), &rig.clip);
    EXPECT_EQ(rig.manager->videoEvent, &rig.video);
    EXPECT_EQ(rig.manager->OpenAfterPlay, static_cast<Crossway::IOpenableContent*>(&rig.communityContent));
    EXPECT_EQ(rig.sounds->BackgroundAudio->Clip(), nullptr) << "the music stops";
    EXPECT_NE(rig.sounds->VideoAudio->PlayingSamples(), nullptr) << "the video's sound is on the video channel";
    // A clip that cannot play logs a warning and still shows the end steps later, so a clean log
    // is what tells real playback from that path.
    for (const auto& line : rig.runner.Log().Lines()) EXPECT_NE(line.level, engine::LogLevel::Warning) << line.message;
}

// When the player stops (by itself or by Stop), and never before 1 s of game time.
struct EndCase {
    const char* name;
    double stopAt;     // real seconds after the start; negative: the clip plays out
    double notBefore;  // still playing a frame before this
};

class VideoEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(VideoEndTest, CompletesTheRequirementThenOpensTheFollowUpAndHides) {
    const EndCase& c = GetParam();
    VideoRig rig;
    rig.Begin();
    rig.video.OpensAfter = &rig.communityContent;
    VideoManager::PlayVideo(&rig.video);
    if (c.stopAt >= 0) {
        rig.runner.RunFor(c.stopAt);
        rig.manager->Stop();
        EXPECT_FALSE(VideoManager::IsVideoPlaying());
    }
    // Stops 0.05 s short of the earliest allowed end, counted from the start of the video. For
    // StoppedEarly that is 1.0 - 0.05 - 0.4 = 0.55 s more, so 0.95 s in total; PlaysOut runs 2.95
    // s of the 3 s clip. For StoppedLate the minimum has already passed at the stop, so the checks
    // belong to the moment right after Stop, before another frame.
    rig.runner.RunFor(c.notBefore - 0.05 - (c.stopAt >= 0 ? c.stopAt : 0));
    EXPECT_FALSE(rig.requirement.hasBeenCompleted);
    EXPECT_FALSE(rig.community->IsOpen());
    EXPECT_TRUE(rig.holder->ActiveSelf());

    // The short window bounds the end from above: StoppedEarly must finish by about 1.15 s.
    // StoppedLate has to finish within 0.2 s of its stop, which shows that the 1 s minimum counts
    // from the start and is not added after the stop.
    ASSERT_TRUE(rig.runner.RunUntil([&] { return rig.Ended(); }, 0.2));
    EXPECT_TRUE(rig.requirement.hasBeenCompleted);
    EXPECT_TRUE(rig.community->IsOpen());
    EXPECT_FALSE(rig.map->IsOpen());
    EXPECT_FALSE(VideoManager::IsVideoPlaying());
}

INSTANTIATE_TEST_SUITE_P(Ends, VideoEndTest,
                         ::testing::Values(EndCase{"PlaysOut", -1, CLIP_SECONDS}, EndCase{"StoppedEarly", 0.4, 1.0},
                                           EndCase{"StoppedLate", 2.0, 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VideoScreenEndTest, WaitsInGameTimeWhileTheVideoRunsInRealTime) {
    VideoRig rig;
    rig.Begin();
    engine::Time::SetTimeScale(0);
    VideoManager::PlayVideo(&rig.video);
    // One second more than the clip, so the player is surely done, yet with a time scale of 0 not
    // a moment of the game time wait has passed.
    rig.runner.RunFor(CLIP_SECONDS + 1);
    EXPECT_FALSE(VideoManager::IsVideoPlaying()) << "the clip plays out in real time";
    EXPECT_FALSE(rig.requirement.hasBeenCompleted) << "the 1 s wait is game time";
    EXPECT_TRUE(rig.holder->ActiveSelf());
    engine::Time::SetTimeScale(1);
    // The wait begins to count only now, so it needs its full second; 1.1 s leaves a little room
    // for frames.
    ASSERT_TRUE(rig.runner.RunUntil([&] { return rig.Ended(); }, 1.1));
    EXPECT_TRUE(rig.requirement.hasBeenCompleted);
}

// What opens after the video: its follow-up, or the map.
struct FollowUpCase {
    const char* name;
    int followUp;  // 0 none, 1 a learning flow, 2 a screen by name
    // Whether the map ends up open. The test expects the community screen in exactly the opposite
    // case, so a row cannot ask for both or neither. A learning flow leads to the map as well.
    bool map;
};

class VideoFollowUpTest : public ::testing::TestWithParam<FollowUpCase> {};

TEST_P(VideoFollowUpTest, OpensTheFollowUpOrTheMap) {
    const FollowUpCase& c = GetParam();
    VideoRig rig;
    // Cleared so that the end steps also run with no requirement to complete.
    rig.video.completesRequirement = nullptr;
    if (c.followUp == 1) rig.video.OpensAfter = &rig.flow;
    if (c.followUp == 2) rig.video.OpensAfter = &rig.communityContent;
    rig.Begin();
    VideoManager::PlayVideo(&rig.video);
    // Stops the player directly, not through the manager, so the manager has to notice the end by
    // itself. The stop comes right after the start, so the 1 s minimum decides the end and the 1.2
    // s limit below covers it.
    rig.player->Stop();
    ASSERT_TRUE(rig.runner.RunUntil([&] { return rig.Ended(); }, 1.2));
    EXPECT_EQ(rig.map->IsOpen(), c.map);
    EXPECT_EQ(rig.Count(Crossway::GameEvent::MapOpened), c.map ? 1 : 0);
    EXPECT_EQ(rig.community->IsOpen(), !c.map);
    EXPECT_FALSE(rig.requirement.hasBeenCompleted) << "a video without a requirement completes nothing";
}

INSTANTIATE_TEST_SUITE_P(FollowUps, VideoFollowUpTest,
                         ::testing::Values(FollowUpCase{"None", 0, true}, FollowUpCase{"LearningFlow", 1, true},
                                           FollowUpCase{"NamedScreen", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VideoScreenEndTest, AVideoThatCannotPlayCompletesNothingButStillMovesOn) {
    VideoRig rig;
    rig.Begin();
    // A path in the rig's own temporary folder, where no such file was created. The event keeps
    // its requirement, so the check that it stays incomplete differs from a normal end only by the
    // failed playback.
    rig.clip.SetFullPath(rig.folder.Path() / "missing.webm");
    VideoManager::PlayVideo(&rig.video);
    EXPECT_TRUE(rig.runner.Log().Contains(engine::LogLevel::Warning, "The video 'videos/story'"));
    ASSERT_TRUE(rig.runner.RunUntil([&] { return rig.Ended(); }, 1.2));
    EXPECT_FALSE(rig.requirement.hasBeenCompleted);
    EXPECT_TRUE(rig.map->IsOpen());
}

TEST(VideoScreenEndTest, ANewVideoReplacesTheOneThatWasPlaying) {
    VideoRig rig;
    rig.Begin();
    rig.video.OpensAfter = &rig.communityContent;
    VideoManager::PlayVideo(&rig.video);
    rig.runner.RunFor(0.5);
    Crossway::VideoEvent second;
    second.SetIdentity("videos/second", "VideoEvent");
    // Has the same clip but neither follow-up nor requirement, so whatever the first event would
    // have done at its end can be told apart from this one's.
    second.Video = &rig.clip;
    VideoManager::PlayVideo(&second);
    // Now 0.5 + 2.9 = 3.4 s after the first start, past the 3 s at which the first video would
    // have ended. Still playing here means the clip began again; the second run is due to end at
    // about 3.5 s.
    rig.runner.RunFor(CLIP_SECONDS - 0.1);
    EXPECT_TRUE(VideoManager::IsVideoPlaying()) << "the second video started over";
    EXPECT_FALSE(rig.requirement.hasBeenCompleted);
    ASSERT_TRUE(rig.runner.RunUntil([&] { return rig.Ended(); }, 0.8));
    EXPECT_TRUE(rig.map->IsOpen()) << "only the second video's end runs";
    EXPECT_FALSE(rig.community->IsOpen());
    EXPECT_FALSE(rig.requirement.hasBeenCompleted);
}

}  // namespace
}  // namespace creationtest
