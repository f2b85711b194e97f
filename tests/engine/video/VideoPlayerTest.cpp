/*
 * Checks that a VideoPlayer puts a clip's picture on a UI image and its sound on an audio source,
 * and takes both away when the clip ends or is stopped. The fixture wires clip, image, source and
 * player together; a test then calls Play() and moves time on with runner.Step() or RunFor(),
 * because pixels can be read only after a frame is drawn. The clip is red first and blue later, so
 * one pixel at the image's centre tells how far the picture has got, and SDL_mixer's channels tell
 * what the sound does. Two tests build their own world instead: one loads an authored scene, the
 * other runs without a sound device.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/ContentPack.h"
#include "engine/data/MediaAsset.h"
#include "engine/data/SceneManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoTypes.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/video/VideoFiles.h"

namespace engine {
namespace {

using rendertest::BLUE;
using rendertest::NearRgba;
using rendertest::RED;
using rendertest::Rgba;
using rendertest::WHITE;
using namespace videotest;

constexpr int OUT_W = 200, OUT_H = 150;
// The image is the clip's size, its bottom-left corner at (20, 15) on the screen (y up).
constexpr int IMAGE_X = 20, IMAGE_Y = 15;
// Pixels are read with y counted down from the top row, while the UI places the image with y up,
// hence the subtraction from OUT_H. For a clip 160 x 120 the centre is x = 20 + 80 = 100 and y =
// 150 - 15 - 60 = 75.
constexpr int CENTRE_X = IMAGE_X + CLIP_WIDTH / 2, CENTRE_Y = OUT_H - IMAGE_Y - CLIP_HEIGHT / 2;
// Video compression shifts colours a little, so red and blue are compared within this distance.
// The image's own white never went through the codec and is compared exactly.
constexpr int CODEC_TOLERANCE = 24;

// The one mixer channel playing, -1 when none is; a second one playing fails the test.
int PlayingChannel() {
    int found = -1;
    // Mix_AllocateChannels(-1) changes nothing and returns how many channels there are. A second
    // playing channel is a non-fatal failure, so the loop goes on and the last one found is
    // returned.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (!Mix_Playing(channel)) continue;
        EXPECT_EQ(found, -1) << "more than one channel plays";
        found = channel;
    }
    return found;
}

// A headless world that draws every frame offscreen: a canvas of the output's size (one unit per
// pixel) holding a white image without a sprite and an audio source; the player shows the clip on
// them. The sound device is SDL's dummy driver.
class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clip.SetIdentity("video/clip.webm", "VideoClip", "video/clip.webm");
        clip.SetFullPath(ClipFile("clip.webm"));

        canvas = &runner.CreateObject("Canvas");
        canvas->ReplaceTransform<RectTransform>();
        canvas->AddComponent<Canvas>().SetReferenceResolution({OUT_W, OUT_H});
        image = &AddImage("Screen", {IMAGE_X, IMAGE_Y}, {CLIP_WIDTH, CLIP_HEIGHT});
        source = &runner.CreateWith<AudioSource>("Speaker");

        player = &runner.CreateWith<VideoPlayer>("Player");
        player->SetClip(&clip);
        player->SetTargetImage(image);
        player->SetAudioSource(source);
        // Counts how often the clip came to its end by itself; the tests that stop, loop or fail
        // to open a clip rely on it staying 0.
        player->onFinished.AddListener([this] { ++finished; });
    }

    // A white image without a sprite; bottom-left corner and size in screen pixels (y up).
    Image& AddImage(const std::string& name, const Vector2& bottomLeft, const Vector2& size) {
        SceneObject& object = runner.CreateObject(name, canvas);
        RectTransform& rect = object.ReplaceTransform<RectTransform>();
        // With both anchors on the parent's lower-left corner the size delta is the plain size,
        // and with the pivot there too the anchored position is the image's own lower-left corner.
        // Anchors set apart would add the parent's stretch to the size.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition(bottomLeft);
        rect.SetSizeDelta(size);
        return object.AddComponent<Image>();
    }

    // The image's centre as last drawn.
    Rgba Centre() const { return rendertest::PixelAt(*renderer, CENTRE_X, CENTRE_Y); }

    testsupport::TempFolder folder;
    VideoClip clip;
    AudioSystem audio;  // made before the world, so it outlives every source
    std::unique_ptr<Renderer> renderer = Renderer::CreateOffscreen(OUT_W, OUT_H);
    HeadlessRunner runner;
    // Members are built in this order and destroyed in reverse: the UI goes first, then the render
    // system, the world and the renderer. Both systems hold on to what is declared above them, so
    // moving a line up would hand out a member not yet built.
    RenderSystem renderSystem{runner.GetWorld(), *renderer};
    UiSystem ui{runner.GetWorld(), renderSystem};
    // Borrowed pointers to objects that live in the runner's world. They are not cleared when such
    // an object is destroyed, so a test that destroys one must not use its pointer afterwards.
    SceneObject* canvas = nullptr;
    Image* image = nullptr;
    AudioSource* source = nullptr;
    VideoPlayer* player = nullptr;
    int finished = 0;
};

TEST_F(VideoPlayerTest, PlaysPictureAndSoundForTheClipsLengthOfRealTimeThenEndsByItself) {
    ASSERT_TRUE(audio.HasDevice()) << "the dummy audio driver opens a device";
    // One frame before Play(), so that there is a drawn picture to read and white is known to be
    // the starting colour.
    runner.Step();
    EXPECT_EQ(Centre(), WHITE) << "the image's own colour before the video";
    EXPECT_NEAR(player->Duration(), CLIP_SECONDS, 0.1);
    EXPECT_FALSE(player->IsPlaying());

    player->Play();
    Time::SetTimeScale(0);  // a paused game does not pause the video
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(source->IsPlaying());
    const int channel = PlayingChannel();
    ASSERT_GE(channel, 0) << "the sound went to the mixer";
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    // The chunk's length is in bytes: divided by the bytes of one sample and by the channels it
    // gives sample frames, divided by the frequency it gives seconds. At 16 bits, 2 channels and
    // 44100 Hz, 176400 bytes are 176400 / 4 / 44100 = 1 s. A clip left in another format than the
    // device's would come out at the wrong length.
    const double soundSeconds =
        static_cast<double>(Mix_GetChunk(channel)->alen) / (SDL_AUDIO_BITSIZE(format) / 8 * channels) / frequency;
    EXPECT_NEAR(soundSeconds, CLIP_SECONDS, 0.05) << "decoded in the device's format";

    runner.Step();
    EXPECT_THAT(Centre(), NearRgba(RED, CODEC_TOLERANCE));
    EXPECT_TRUE(runner.GetWorld().Moving()) << "a window keeps drawing a playing video";
    runner.RunFor(1.0);
    // The single Step() above has already moved the clock by one frame, which is why a frame's
    // length is added to the second just run.
    EXPECT_NEAR(player->Time(), 1.0 + runner.FrameDelta(), 0.01);
    EXPECT_THAT(Centre(), NearRgba(RED, CODEC_TOLERANCE));
    runner.RunFor(1.0);
    EXPECT_THAT(Centre(), NearRgba(BLUE, CODEC_TOLERANCE));

    // Stops 0.1 s short of the end, where nothing may have ended yet. The 0.2 s run afterwards
    // lands 0.1 s past it, so the end has to fall inside that window.
    runner.RunFor(player->Duration() - 0.1 - player->Time());
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(finished, 0);
    runner.RunFor(0.2);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Time(), 0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(PlayingChannel(), -1) << "its sound stops with it";
    EXPECT_EQ(Centre(), WHITE) << "the image shows its own colour again";
    runner.RunFor(1.0);
    EXPECT_EQ(finished, 1) << "raised once";
}

TEST_F(VideoPlayerTest, ItsSoundFollowsTheSourceVolumeTheMasterVolumeAndMute) {
    source->SetVolume(0.5f);
    audio.SetMasterVolume(0.5f);
    player->Play();
    runner.Step();
    const int channel = PlayingChannel();
    ASSERT_GE(channel, 0);
    // A volume of -1 only asks for the present one. Source and master volume multiply: 0.5 * 0.5 =
    // 0.25, and a quarter of the mixer's maximum of 128 is 32.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);
    audio.SetMuted(true);
    runner.Step();
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    EXPECT_TRUE(source->IsPlaying()) << "muted sound keeps its play state";
}

TEST_F(VideoPlayerTest, StoppingDisablingChangingTheClipOrDestroyingEndPictureAndSound) {
    struct Way {
        const char* name;
        std::function<void(VideoPlayer&)> stop;
        std::function<void(VideoPlayer&)> undo;
    };
    VideoClip* const theClip = &clip;
    // Each way to stop comes with the step that makes the player usable for the next round.
    // Destroying has no way back, so it must stay the last entry.
    const Way ways[] = {
        {"Stop", [](VideoPlayer& p) { p.Stop(); }, [](VideoPlayer&) {}},
        {"disable", [](VideoPlayer& p) { p.SetEnabled(false); }, [](VideoPlayer& p) { p.SetEnabled(true); }},
        {"SetClip", [](VideoPlayer& p) { p.SetClip(nullptr); }, [theClip](VideoPlayer& p) { p.SetClip(theClip); }},
        {"destroy", [](VideoPlayer& p) { Destroy(p.Owner()); }, [](VideoPlayer&) {}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Tells after the frames have run whether the player still exists. In the destroy round it
        // turns false, which keeps the code below from touching the dead player through the raw
        // pointer.
        Ref<VideoPlayer> alive(player);
        player->Play();
        runner.RunFor(0.5);
        ASSERT_TRUE(player->IsPlaying());
        ASSERT_GE(PlayingChannel(), 0);
        ASSERT_THAT(Centre(), NearRgba(RED, CODEC_TOLERANCE));

        way.stop(*player);
        runner.Step(2);  // a destroy is carried out at the first frame's end; the second draws without it
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(PlayingChannel(), -1);
        EXPECT_EQ(Centre(), WHITE);
        // White alone would not prove that the video let go of the image, so the override itself
        // is checked too.
        EXPECT_FALSE(image->HasTextureOverride());
        if (alive) {
            EXPECT_FALSE(player->IsPlaying());
            EXPECT_EQ(player->Time(), 0);
            way.undo(*player);
        }
    }
    // Runs for a whole clip length more, so that an end still pending from one of the rounds would
    // show up. The player is gone by now; only the counter is read.
    runner.RunFor(CLIP_SECONDS);
    EXPECT_EQ(finished, 0) << "only a clip that ends by itself raises onFinished";
}

TEST_F(VideoPlayerTest, APlayingVideoMovesToANewTargetImage) {
    // Covers x 0 to 20 and, with y up, 130 to 150, which are the top 20 rows of the output. The
    // pixel read below at (10, 10), counted from the top, is therefore in its middle.
    Image& corner = AddImage("Corner", {0, OUT_H - 20}, {20, 20});  // clear of the screen image
    player->Play();
    runner.Step();
    ASSERT_THAT(Centre(), NearRgba(RED, CODEC_TOLERANCE));
    ASSERT_EQ(rendertest::PixelAt(*renderer, 10, 10), WHITE);
    player->SetTargetImage(&corner);
    runner.Step();
    // The old image has to get its own colour back in the same frame in which the new one takes
    // over the picture.
    EXPECT_EQ(Centre(), WHITE);
    EXPECT_THAT(rendertest::PixelAt(*renderer, 10, 10), NearRgba(RED, CODEC_TOLERANCE));
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, PauseHoldsPictureClockAndSoundAndUnPauseGoesOnFromThere) {
    player->Play();
    runner.RunFor(1.2);
    const int channel = PlayingChannel();
    ASSERT_GE(channel, 0);
    player->Pause();
    player->Pause();  // a second one changes nothing
    // Compared exactly later on: a paused clock must not creep by even one frame.
    const double heldAt = player->Time();
    runner.RunFor(2.5);  // past the blue half and past the clip's end on the wall clock
    EXPECT_TRUE(player->IsPaused());
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->Time(), heldAt);
    EXPECT_THAT(Centre(), NearRgba(RED, CODEC_TOLERANCE)) << "the picture it held";
    EXPECT_TRUE(source->IsPaused());
    EXPECT_EQ(Mix_Paused(channel), 1) << "the mixer holds the sound";
    EXPECT_EQ(finished, 0);

    player->UnPause();
    EXPECT_FALSE(source->IsPaused());
    EXPECT_EQ(Mix_Paused(channel), 0);
    runner.RunFor(0.5);
    EXPECT_NEAR(player->Time(), heldAt + 0.5, 0.05);
    EXPECT_THAT(Centre(), NearRgba(BLUE, CODEC_TOLERANCE));
    // Aims 0.1 s before the end by the player's own clock. Had the 2.5 s of pause been counted,
    // the clip would have been over long before.
    runner.RunFor(CLIP_SECONDS - player->Time() - 0.1);
    EXPECT_TRUE(player->IsPlaying()) << "the paused time is not counted";
    runner.RunFor(0.2);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(finished, 1);

    // Stopping or playing again ends a pause, and lets go of the source; a stopped player has none.
    for (const bool playAgain : {false, true}) {
        player->Play();
        runner.RunFor(0.3);
        player->Pause();
        playAgain ? player->Play() : player->Stop();
        EXPECT_FALSE(player->IsPaused()) << playAgain;
        EXPECT_FALSE(source->IsPaused()) << playAgain;
        EXPECT_EQ(player->IsPlaying(), playAgain);
    }
    player->Stop();
    player->Pause();
    EXPECT_FALSE(player->IsPaused());
}

TEST_F(VideoPlayerTest, ALoopingClipStartsPictureAndSoundAgainWithoutFinishing) {
    player->SetLoop(true);
    player->Play();
    // One full round and 0.5 s of the next: the clock has to start again from 0 and the picture
    // has to be red again.
    runner.RunFor(player->Duration() + 0.5);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(player->Time(), 0.5, 0.05);
    EXPECT_THAT(Centre(), NearRgba(RED, CODEC_TOLERANCE));
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GE(PlayingChannel(), 0);
    runner.RunFor(player->Duration() + 1.0);  // into the third round
    EXPECT_NEAR(player->Time(), 1.5 + runner.FrameDelta(), 0.05);
    EXPECT_THAT(Centre(), NearRgba(BLUE, CODEC_TOLERANCE));
    EXPECT_EQ(finished, 0);
}

TEST_F(VideoPlayerTest, AMissingOrBrokenFileLogsOneErrorNamingItAndNeverPlays) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(3);
    std::string garbage(20000, '\0');
    for (char& byte : garbage) byte = static_cast<char>(random());
    testsupport::TempFolder::Write(folder / "broken.webm", garbage);
    struct Case {
        const char* file;
        const char* says;
    };
    for (const Case& c : {Case{"gone.webm", "no such file"}, Case{"broken.webm", "not a video file the game can play"}}) {
        SCOPED_TRACE(c.file);
        VideoClip bad;
        const std::string name = std::string("video/") + c.file;
        bad.SetIdentity(name, "VideoClip", name);
        bad.SetFullPath(folder / c.file);
        player->SetClip(&bad);
        // Cleared before Duration() and Play(), both of which need the file. The count below
        // covers the two calls together, so the second must not report the same fault again.
        runner.Log().Clear();
        EXPECT_EQ(player->Duration(), 0);
        player->Play();
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_EQ(runner.Log().Count(LogLevel::Error), 1);
        EXPECT_EQ(runner.Log().Count(LogLevel::Error, name + ": " + c.says), 1);
        runner.RunFor(0.5);
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(Centre(), WHITE);
        EXPECT_EQ(runner.Log().Count(LogLevel::Error), 1) << "said once, not every frame";
        // The clip is local to this round, while the player keeps the pointer it was given. It has
        // to be taken back before the clip goes out of scope.
        player->SetClip(nullptr);
    }
    EXPECT_EQ(finished, 0);
}

TEST(VideoPlayerContentTest, APlayerAuthoredInASceneStartsOnAwakeWithItsImageAndSource) {
    // The type names in the scene's JSON are looked up in the registry, so they must be registered
    // before the pack is loaded.
    RegisterUiTypes();
    RegisterAudioTypes();
    RegisterVideoTypes();
    testsupport::TempFolder folder;
    std::filesystem::create_directories(folder / "scenes");
    std::filesystem::create_directories(folder / "video");
    std::filesystem::copy_file(ClipFile("clip.webm"), folder / "video/intro.webm");
    testsupport::TempFolder::Write(folder / "pack.json",
                                   R"({"name": "Video pack", "version": "1", "firstScene": "Main", "scenes": ["Main"]})");
    testsupport::TempFolder::Write(folder / "scenes/Main.json", R"({"objects": [{
        "name": "Canvas", "transform": {"type": "RectTransform"},
        "components": [{"type": "Canvas", "_referenceResolution": [200, 150]}],
        "children": [{
            "name": "Screen",
            "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                          "anchoredPosition": [20, 15], "sizeDelta": [160, 120]},
            "components": [
                {"type": "Image"},
                {"type": "AudioSource", "_volume": 0.8},
                {"type": "VideoPlayer", "_clip": "video/intro.webm", "_targetImage": "Canvas/Screen",
                 "_audioSource": "Canvas/Screen", "_playOnAwake": true, "_loop": false}
            ]
        }]
    }]})");

    AudioSystem audio;
    std::unique_ptr<Renderer> renderer = Renderer::CreateOffscreen(OUT_W, OUT_H);
    HeadlessRunner runner;
    RenderSystem renderSystem(runner.GetWorld(), *renderer);
    UiSystem ui(runner.GetWorld(), renderSystem);
    ContentReport report;
    std::unique_ptr<ContentPack> pack = ContentPack::Load(folder.Path(), report);
    ASSERT_TRUE(pack);
    ASSERT_TRUE(report.Empty()) << report.Format();
    // Only a raw pointer is handed over and the unique_ptr here stays the owner, hence the reset
    // to null at the end of the test, before the pack is destroyed.
    SceneManager::SetPack(pack.get());
    SceneManager::Instance().LoadScene("Main");
    runner.Step();  // the load happens at the frame's end
    runner.Step();

    SceneObject* screen = runner.GetWorld().ActiveScene().Find("Canvas/Screen");
    ASSERT_NE(screen, nullptr);
    auto* player = screen->GetComponent<VideoPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsPlaying());
    // The scene names its image and source by object path, \"Canvas/Screen\"; the loader has to
    // turn that into the component of the wanted type on that object.
    EXPECT_EQ(player->TargetImage(), screen->GetComponent<Image>());
    EXPECT_TRUE(screen->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_THAT(rendertest::PixelAt(*renderer, CENTRE_X, CENTRE_Y), NearRgba(RED, CODEC_TOLERANCE));
    runner.RunFor(CLIP_SECONDS + 0.1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(screen->GetComponent<AudioSource>()->IsPlaying());
    SceneManager::SetPack(nullptr);
}

TEST(VideoPlayerSilentTest, WithoutASoundDeviceTheSourceStillFollowsTheVideo) {
    // Must come before the AudioSystem is made, because SDL reads the variable when it opens its
    // audio driver. The last argument replaces a value that is already set.
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "no-such-driver", 1), 0);  // this test's process only
    VideoClip clip;
    clip.SetIdentity("video/clip.webm", "VideoClip", "video/clip.webm");
    clip.SetFullPath(ClipFile("clip.webm"));
    HeadlessRunner runner;
    AudioSystem audio;
    ASSERT_FALSE(audio.HasDevice());
    auto& source = runner.CreateWith<AudioSource>("Speaker");
    auto& player = runner.CreateWith<VideoPlayer>("Player");
    player.SetClip(&clip);
    player.SetAudioSource(&source);
    player.Play();
    // There is no mixer to tell when the sound is over, so the source's play state can only come
    // from the video: still on 0.1 s before the end, off 0.1 s after it.
    runner.RunFor(CLIP_SECONDS - 0.1);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(source.IsPlaying());
    runner.RunFor(0.2);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
}  // namespace engine
