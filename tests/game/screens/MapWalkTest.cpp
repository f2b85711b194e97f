/*
 * Taps icons on a small map and steps a headless engine frame by frame to check how the character
 * walks and when the destination's content opens. Village() builds the icons and roads, Begin()
 * follows, and OpenMap() comes before an icon is given content or tapped. A tap sets the static
 * flag MapUI::isWalking, which the tests poll to learn that the walk has ended. Expected times
 * come from road length divided by walk speed, with a slack of a few frames because time moves in
 * whole frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/MediaAsset.h"
#include "game/character/CharacterAnimation.h"
#include "game/core/GenericGameScreen.h"
#include "game/speech/AudioController.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/game/screens/MapRig.h"

namespace maptest {
namespace {

constexpr double FRAME = engine::HeadlessRunner::DEFAULT_FRAME_DELTA;

float Distance(engine::Vector2 a, engine::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The distance of p from the segment a-b.
float FromSegment(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b) {
    // Projects p onto the line through a and b; t is the fraction of the way from a to b.
    const engine::Vector2 ab{b.x - a.x, b.y - a.y};
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    // When a and b coincide the division would be by zero, so t stays 0 and the result is the
    // distance to a.
    float t = lengthSquared > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared : 0;
    // Without the clamp a point past an end would count as on the road. For a (100, 200), b (400,
    // 200) and p (450, 200), t is 350 / 300, cut to 1, so the distance is 50 and not 0.
    t = std::clamp(t, 0.0f, 1.0f);
    return Distance(p, {a.x + ab.x * t, a.y + ab.y * t});
}

// Home, School and the community centre, with a road of three points Home -> School (one corner
// on the way, the School icon at the end) and the same road back.
class WalkTest : public MapTest {
protected:
    // Needs to run before Begin(). The corners are created before the roads that hold pointers to
    // them.
    void Village() {
        AddIcon(LocationType::Home, {100, 200});
        AddIcon(LocationType::School, {600, 600});
        AddIcon(LocationType::CommunityCenter, {1100, 200});
        corner1 = &AddPoint("Corner1", {400, 200});
        corner2 = &AddPoint("Corner2", {400, 600});
        AddRoad(LocationType::Home, LocationType::School, {corner1, corner2});
        // Each direction is a road of its own, so the way back lists the same corners in reverse;
        // both are 300 + 400 + 200 = 900 units long.
        AddRoad(LocationType::School, LocationType::Home, {corner2, corner1});
        // An empty corner list is still a road: one straight segment of 1000 units from (100, 200)
        // to (1100, 200).
        AddRoad(LocationType::Home, LocationType::CommunityCenter, {});
        AddCharacter(LocationType::Home);
        communityScreen._gameScreenToOpen = "community";
        communityScreen._location = LocationType::CommunityCenter;
        icons.at(LocationType::CommunityCenter).icon->ForceOpens = &communityScreen;
    }

    // Taps the lit icon and steps until the walk is over; the marker's place after every frame.
    std::vector<engine::Vector2> WalkTo(LocationType to) {
        std::vector<engine::Vector2> places;
        // The press itself must start the walk: the flag is checked before any frame has run.
        icons.at(to).button->Press();
        EXPECT_TRUE(MapUI::isWalking);
        // The frame cap turns a walk that never ends into a failed check below instead of a hung
        // test.
        for (int frame = 0; frame < 100000 && MapUI::isWalking; ++frame) {
            runner.Step();
            // Recorded after the step, so the list leaves out the starting place and ends with the
            // frame in which the walk finished.
            places.push_back(CharacterAt());
        }
        EXPECT_FALSE(MapUI::isWalking);
        return places;
    }
    double WalkSeconds(LocationType to) {
        // Measured in game time, so frames run at time scale zero would add nothing.
        const double start = engine::Time::GameTime();
        WalkTo(to);
        return engine::Time::GameTime() - start;
    }

    engine::RectTransform* corner1 = nullptr;
    engine::RectTransform* corner2 = nullptr;
    GenericGameScreen communityScreen;
    TestContent school{LocationType::School, "Class starts soon"};
};

TEST_F(WalkTest, WalksTheThreePointRoadSegmentBySegmentAtTheSetSpeed) {
    Village();
    map->SetWalkSpeed(480);  // 8 canvas units a frame
    Begin();
    map->OpenMap(nullptr, true);
    icons.at(LocationType::School).icon->SetActive(&school, map);

    const std::vector<engine::Vector2> corners{{100, 200}, {400, 200}, {400, 600}, {600, 600}};
    const std::vector<engine::Vector2> places = WalkTo(LocationType::School);

    // Every place lies on a segment of the road, the segments are walked in order and each is reached.
    size_t segment = 0;
    // The segment index only moves forward. A marker that turned back to an earlier segment would
    // match none of the later ones, push the index to 3 and fail the assertion below.
    std::vector<int> framesOn(3, 0);
    for (size_t i = 0; i < places.size(); ++i) {
        while (segment < 3 && FromSegment(places[i], corners[segment], corners[segment + 1]) > 0.01f) ++segment;
        ASSERT_LT(segment, 3u) << "place " << i << " (" << places[i].x << ", " << places[i].y << ") is off the road";
        ++framesOn[segment];
    }
    for (int k = 0; k < 3; ++k) EXPECT_GT(framesOn[k], 0) << "segment " << k;
    // 300, 400 and 200 units at 8 a frame; each segment takes its last partial step as a whole frame.
    EXPECT_NEAR(framesOn[0], 300 / 8.0, 1.5);
    EXPECT_NEAR(framesOn[1], 400 / 8.0, 1.5);
    EXPECT_NEAR(framesOn[2], 200 / 8.0, 1.5);
    // 900 / 8 is 112.5 frames; the slack of 3 leaves one extra frame for each of the three
    // segments.
    EXPECT_NEAR(static_cast<double>(places.size()), 900 / 8.0, 3);
    // An upper bound only, because a step that ends a segment or rounds a corner can cover less
    // than 8 units; the extra 0.01 absorbs float rounding.
    for (size_t i = 1; i < places.size(); ++i) {
        EXPECT_LE(Distance(places[i], places[i - 1]), 8.01f) << "frame " << i;
    }
    // Placed before t grows: it stops short of the school by less than one step, not on it.
    EXPECT_LT(Distance(places.back(), corners[3]), 8.01f);
    EXPECT_GT(Distance(places.back(), corners[3]), 0.0f);
    // The location is already the school although the marker stands just short of its icon.
    EXPECT_EQ(map->CurrentLocation(), LocationType::School);
}

TEST_F(WalkTest, DoublingTheSpeedHalvesTheTime) {
    Village();
    map->SetWalkSpeed(300);
    Begin();
    map->OpenMap(nullptr, true);
    icons.at(LocationType::School).icon->SetActive(&school, map);
    const double slow = WalkSeconds(LocationType::School);

    // The second walk starts at the school and takes the return road, also 900 units, so only the
    // speed differs: 3 s at 300 against 1.5 s at 600.
    map->SetWalkSpeed(600);
    TestContent home(LocationType::Home, "Back home");
    icons.at(LocationType::Home).icon->SetActive(&home, map);
    const double fast = WalkSeconds(LocationType::Home);

    EXPECT_NEAR(slow, 900 / 300.0, 3 * FRAME);
    EXPECT_NEAR(fast, slow / 2, 3 * FRAME);
    EXPECT_EQ(map->CurrentLocation(), LocationType::Home);
}

TEST_F(WalkTest, TimeScaleZeroHaltsTheWalkAndTheContentWaitsForIt) {
    Village();
    map->SetWalkSpeed(300);
    Begin();
    map->OpenMap(nullptr, true);
    icons.at(LocationType::School).icon->SetActive(&school, map);
    icons.at(LocationType::School).button->Press();
    // One second at 300 units a second brings the marker to about the first corner, with some 600
    // units, or 2 s, still to go.
    runner.RunFor(1.0);
    const engine::Vector2 halted = CharacterAt();
    engine::Time::SetTimeScale(0);
    // Five seconds of frames would be enough to finish the walk and pass the 2 s delay if either
    // ignored the time scale.
    runner.RunFor(5.0);
    EXPECT_LT(Distance(CharacterAt(), halted), 0.001f);
    EXPECT_TRUE(MapUI::isWalking);
    EXPECT_TRUE(school.openedAt.empty());

    engine::Time::SetTimeScale(1);
    ASSERT_TRUE(runner.RunUntil([] { return !MapUI::isWalking; }, 5.0));
    // This is absolute game time, not time since the tap: 900 / 300 = 3 s of walking, plus one
    // frame for what ran before it.
    EXPECT_NEAR(engine::Time::GameTime(), FRAME + 3.0, 4 * FRAME) << "3 s of game walking in all, none in the pause";
    runner.Step(2);
    ASSERT_EQ(school.openedAt.size(), 1u) << "the content opens once the walk is over, not 2 s after the tap";
}

// The tap: the icons go dark, the tapped one keeps its name and shows what opens; the content opens
// 2 s after the tap at the earliest and only once the walk is over.
struct TapCase {
    // Becomes the test's name suffix through the generator below, so it has to be unique and hold
    // only characters that GoogleTest accepts in a name.
    const char* name;
    float walkSpeed;
    LocationType tapped;
    // The later of the 2 s delay and the end of the walk.
    double opensAt;  // seconds after the tap
};

// WithParamInterface adds GetParam() without bringing in a second Test base beside the one
// WalkTest already has.
class TapTest : public WalkTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, OpensAfterTheDelayAndTheWalk) {
    const TapCase& row = GetParam();
    Village();
    map->SetWalkSpeed(row.walkSpeed);
    Begin();
    map->OpenMap(nullptr, true);
    // Both icons get content, so whichever is tapped, the other one also had something to offer
    // before it goes dark.
    TestContent here(LocationType::Home, "Your family is at home");
    icons.at(LocationType::School).icon->SetActive(&school, map);
    icons.at(LocationType::Home).icon->SetActive(&here, map);
    TestContent& content = row.tapped == LocationType::Home ? here : school;
    const double tappedAt = engine::Time::GameTime();

    icons.at(row.tapped).button->Press();

    // No frame runs between the press and these checks, so the icon changes have to happen inside
    // the tap itself.
    const IconParts& tapped = icons.at(row.tapped);
    EXPECT_TRUE(tapped.DescriptionShown());
    EXPECT_EQ(tapped.description->GetText(), content.OpenText());
    EXPECT_FALSE(tapped.button->Interactable()) << "a second tap would open the content twice";
    EXPECT_FALSE(tapped.marker->Enabled());
    EXPECT_TRUE(tapped.name->Enabled()) << "the player sees where they go";
    for (const auto& [type, parts] : icons) {
        if (type != row.tapped) {
            EXPECT_TRUE(parts.Dark()) << engine::EnumName(type);
        }
    }
    EXPECT_EQ(MapUI::isWalking, row.tapped != LocationType::Home);

    // Brackets the opening: for a delay of 2.0 nothing may have opened at 1.9 s, and exactly one
    // opening must be recorded by 2.1 s.
    runner.RunFor(row.opensAt - 0.1);
    EXPECT_TRUE(content.openedAt.empty());
    runner.RunFor(0.2);
    ASSERT_EQ(content.openedAt.size(), 1u);
    EXPECT_NEAR(content.openedAt[0] - tappedAt, row.opensAt, 3 * FRAME);
    EXPECT_EQ(map->CurrentLocation(), row.tapped);
}

// Over the 900 units to the school, speed 900 needs 1 s, so the 2 s delay decides; speed 200 needs
// 4.5 s, so the walk decides. Home is where the character stands, which leaves the delay alone.
INSTANTIATE_TEST_SUITE_P(Taps, TapTest,
                         ::testing::Values(TapCase{"ShortWalkWaitsForTheDelay", 900, LocationType::School, 2.0},
                                           TapCase{"LongWalkHoldsTheContent", 200, LocationType::School, 4.5},
                                           TapCase{"CurrentLocationOpensWithoutWalking", 200, LocationType::Home, 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkTest, TappingAnIconThatOffersNothingFails) {
    Village();
    Begin();
    map->OpenMap(nullptr, true);
    // This local hides the fixture's content of the same name; here it is the icon, which was
    // given no content.
    const IconParts& school = icons.at(LocationType::School);
    try {
        // Called directly instead of through the button, so the exception reaches this test with
        // nothing in between.
        school.icon->ClickedLocation();
        FAIL() << "no error";
    } catch (const engine::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Something went wrong with this location");
    }
    // The error must come before any change of state: no description, no walk, and the character
    // still at home.
    EXPECT_FALSE(school.DescriptionShown());
    EXPECT_FALSE(MapUI::isWalking);
    EXPECT_EQ(map->CurrentLocation(), LocationType::Home);
}

TEST_F(WalkTest, TheCommunityCentreWalksThereThenOpensItsScreen) {
    Village();
    map->SetWalkSpeed(250);  // 1000 units: 4 s
    Begin();
    map->OpenMap(nullptr, false);  // no dilemmas: only the community centre is lit
    ASSERT_TRUE(icons.at(LocationType::CommunityCenter).Lit());
    icons.at(LocationType::CommunityCenter).button->Press();
    EXPECT_TRUE(icons.at(LocationType::CommunityCenter).DescriptionShown());
    EXPECT_EQ(icons.at(LocationType::CommunityCenter).description->GetText(), "");
    // The walk takes 1000 / 250 = 4 s, longer than the 2 s delay, so the screen must be closed at
    // 3.9 s and open at 4.2 s.
    runner.RunFor(3.9);
    EXPECT_FALSE(community->IsOpen());
    runner.RunFor(0.3);
    EXPECT_TRUE(community->IsOpen());
    EXPECT_FALSE(map->IsOpen());
}

// Content that breaks the road rule still opens, with the character at the destination.
TEST_F(WalkTest, AWalkWithoutARoadPutsTheCharacterThereAndSaysWhy) {
    Village();
    Begin();
    map->OpenMap(nullptr, true);
    icons.at(LocationType::Home).icon->Paths.clear();  // Home has no road to School any more
    icons.at(LocationType::School).icon->SetActive(&school, map);
    icons.at(LocationType::School).button->Press();
    // With no road the move is finished within the press, so the flag is already down before a
    // frame has run.
    EXPECT_FALSE(MapUI::isWalking);
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Error, "has no road (Paths) there"));
    EXPECT_EQ(map->CurrentLocation(), LocationType::School);
    EXPECT_LT(Distance(CharacterAt(), {600, 600}), 0.01f);
    // Skipping the walk does not skip the delay, so the content is looked for just after 2 s.
    runner.RunFor(2.1);
    EXPECT_EQ(school.openedAt.size(), 1u);
}

// A map that goes away mid-walk (a new game) must not leave the game manager waiting for ever.
TEST_F(WalkTest, AMapDestroyedMidWalkEndsTheWalk) {
    Village();
    // At 100 units a second the walk would take 9 s, so after one second it is well under way.
    map->SetWalkSpeed(100);
    Begin();
    map->OpenMap(nullptr, true);
    icons.at(LocationType::School).icon->SetActive(&school, map);
    icons.at(LocationType::School).button->Press();
    runner.RunFor(1.0);
    ASSERT_TRUE(MapUI::isWalking);
    engine::Destroy(map->Owner());
    // Gives the destruction a frame to take effect. The flag is static and outlives the map, so it
    // has to be cleared when the map goes; the map pointer is not used after this.
    runner.Step();
    EXPECT_FALSE(MapUI::isWalking);
}

// The walking sound and the puppet's clips follow the walk; the map music plays from the opening.
TEST_F(WalkTest, WalkingSoundAndPuppetFollowTheWalk) {
    engine::AudioSystem audioSystem;
    const std::filesystem::path folder = runner.Platform().AppDataPath();
    engine::AudioClip walkingClip, mapMusic;
    walkingClip.SetIdentity("audio/walking.wav", "AudioClip");
    walkingClip.SetFullPath(testsupport::WriteToneWav(folder / "walking.wav", 10.0, 300, 8000));
    mapMusic.SetIdentity("audio/map.wav", "AudioClip");
    mapMusic.SetFullPath(testsupport::WriteToneWav(folder / "map.wav", 10.0, 330, 8000));
    engine::SceneObject& audioObject = runner.CreateObject("Audio");
    // Kept inactive while its sources and clips are filled in, so the controller is fully wired
    // when it becomes active.
    audioObject.SetActive(false);
    auto& audio = audioObject.AddComponent<AudioController>();
    audio.WalkingAudio = &runner.CreateObject("Walking", &audioObject).AddComponent<engine::AudioSource>();
    audio.BackgroundAudio = &runner.CreateObject("Music", &audioObject).AddComponent<engine::AudioSource>();
    audio.SfxSoundRefs = {{SfxSound::Walking, &walkingClip}};
    audio.BackgroundMusicRefs = {{BackgroundMusic::Map, &mapMusic}};
    audioObject.SetActive(true);

    Village();
    // 900 / 450 makes a walk of 2 s, so the checks one second after the tap fall in the middle of
    // it.
    map->SetWalkSpeed(450);
    engine::SceneObject& puppetObject = Rect("Puppet", &Access::Character(*map)->Owner(), {0, 0}, {40, 40});
    auto& puppet = puppetObject.AddComponent<CharacterAnimation>();
    auto& player = puppetObject.AddComponent<engine::Animation>();
    // With automatic play off, a clip that plays was started by the code under test and not by the
    // player itself.
    player.SetPlayAutomatically(false);
    // Held through pointers so that a clip's address, which is handed to the player, stays the
    // same when the vector grows.
    std::vector<std::unique_ptr<engine::AnimationClip>> clips;
    // The spelling of the second name matters: the checks below ask the player for exactly this
    // string.
    for (const char* name : {"Stand", "Runnning"}) {
        auto& clip = *clips.emplace_back(std::make_unique<engine::AnimationClip>());
        clip.SetIdentity(std::string("anim/puppet/") + name, "AnimationClip");
        // The clips last 1 s and the walk 2 s, so without looping a clip could run out before it
        // is checked.
        clip.SetWrapMode(engine::ClipWrapMode::Loop);
        clip.SetLength(1);
        player.AddClip(&clip);
    }
    puppet.Animation = player;
    puppet.IdleAnimationName = "Stand";
    map->MainCharacterAnimation = puppet;
    Begin();
    // Comes before the map opens, because the checks that follow need sources that can really
    // play.
    if (!audioSystem.HasDevice()) GTEST_SKIP() << "no audio device, not even the dummy driver";

    map->OpenMap(nullptr, true);
    EXPECT_EQ(audio.BackgroundAudio->Clip(), &mapMusic);
    EXPECT_TRUE(audio.BackgroundAudio->IsPlaying());
    EXPECT_TRUE(player.IsPlaying("Stand"));
    EXPECT_FALSE(audio.WalkingAudio->IsPlaying());

    icons.at(LocationType::School).icon->SetActive(&school, map);
    icons.at(LocationType::School).button->Press();
    runner.RunFor(1.0);
    EXPECT_TRUE(audio.WalkingAudio->IsPlaying());
    EXPECT_TRUE(player.IsPlaying("Runnning"));

    ASSERT_TRUE(runner.RunUntil([] { return !MapUI::isWalking; }, 5.0));
    // Leaves the sound and the puppet some frames to settle after the walk before they are
    // checked.
    runner.Step(30);
    EXPECT_FALSE(audio.WalkingAudio->IsPlaying());
    EXPECT_TRUE(player.IsPlaying("Stand"));
    EXPECT_FALSE(player.IsPlaying("Runnning"));
}

}  // namespace
}  // namespace maptest
