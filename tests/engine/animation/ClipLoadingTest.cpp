/*
 * Writes small content packs to disk, loads them with ContentPack::Load and checks both outcomes:
 * clips that play in a scene, and mistakes that come back as report lines. SetUp writes the shared
 * pack, pictures and two clips. A test then calls WriteScene, because the pack lists a Main scene,
 * and loads after that. The good path goes on through SceneManager and a HeadlessRunner, whose
 * steps drive the animation; the path with mistakes ends at the report.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/data/ContentPack.h"
#include "engine/data/MediaAsset.h"
#include "engine/data/SceneManager.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/data/assets/TestPack.h"

namespace engine {
namespace {

using testsupport::Lines;
using testsupport::TestPack;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A pack whose scene holds a badge animated by clips authored as JSON files.
class ClipLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiTypes();
        RegisterAnimationTypes();
        pack.Write("pack.json", R"({"name": "Clips", "version": "1", "firstScene": "Main", "scenes": ["Main"]})");
        pack.Write("art/star.png", "png bytes");
        pack.Write("art/moon.png", "png bytes");
        // A curve key reads as time, value and two slopes. Slopes of 50 on a rise from 0 to 50
        // over one second give a straight line, so the value at 0.75 s is easy to predict. The
        // slash comment inside the JSON belongs to the test too: the report must stay empty with
        // it there.
        pack.Write("assets/anim/badge/Cheer.json", R"({
            // pops the badge up and swaps its picture half way
            "type": "AnimationClip",
            "_wrapMode": "ClampForever",
            "_frameRate": 30,
            "_curves": [
                {"path": "", "property": "PositionY", "curve": {"keys": [[0, 0, 50, 50], [1, 50, 50, 50]]}},
                {"path": "Icon", "property": "ColorA", "curve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}}
            ],
            "_spriteTracks": [{"path": "Icon", "keys": [{"time": 0, "sprite": "art/star.png"},
                                                         {"time": 0.5, "sprite": "art/moon.png"}]}],
            "_events": [{"time": 1, "function": "Done", "stringParameter": "cheer"}]
        })");
        // Rest has no curves or events to take a length from, so it states one. Cheer states none
        // and is still expected to last 1 s, the time of its last keys and its event.
        pack.Write("assets/anim/badge/Rest.json", R"({"type": "AnimationClip", "_length": 2, "_wrapMode": "Loop"})");
    }

    // The argument is spliced as it is into a JSON array, so it must be component objects
    // separated by commas, without the outer brackets. Icon sits directly under Badge, which is
    // what lets the clip path "Icon" resolve from the badge. Call this before loading the pack.
    void WriteScene(const std::string& badgeComponents) {
        pack.Write("scenes/Main.json", R"({"objects": [{"name": "Canvas", "transform": {"type": "RectTransform"},
            "children": [{"name": "Badge", "transform": {"type": "RectTransform"}, "components": [)" +
                                           badgeComponents + R"(],
                "children": [{"name": "Icon", "transform": {"type": "RectTransform"},
                              "components": [{"type": "Image"}]}]}]}]})");
    }

    TestPack pack;
    ContentReport report;
};

TEST_F(ClipLoadingTest, AnAuthoredClipLoadsAndPlaysInAScene) {
    // Clips are referred to by their path below assets/ without the .json ending.
    WriteScene(R"({"type": "Animation", "_clip": "anim/badge/Cheer", "_clips": ["anim/badge/Rest"]})");
    HeadlessRunner runner;
    auto content = ContentPack::Load(pack.Path(), report);
    ASSERT_TRUE(content);
    ASSERT_THAT(Lines(report), IsEmpty());

    const auto* cheer = content->Assets().Get<AnimationClip>("anim/badge/Cheer");
    EXPECT_EQ(cheer->WrapMode(), ClipWrapMode::ClampForever);
    EXPECT_FLOAT_EQ(cheer->Length(), 1);
    EXPECT_FLOAT_EQ(cheer->FrameRate(), 30);
    ASSERT_EQ(cheer->Curves().size(), 2u);
    EXPECT_EQ(cheer->Curves()[1].path, "Icon");
    EXPECT_EQ(cheer->Curves()[1].property, AnimationProperty::ColorA);
    ASSERT_EQ(cheer->Events().size(), 1u);
    EXPECT_EQ(cheer->Events()[0].stringParameter, "cheer");
    const auto* star = content->Assets().Get<Sprite>("art/star.png");
    const auto* moon = content->Assets().Get<Sprite>("art/moon.png");

    // The pack has to be set before LoadScene can find "Main" in it, and the scene is looked up
    // after one step has run.
    SceneManager::SetPack(content.get());
    SceneManager::Instance().LoadScene("Main");
    runner.Step();
    SceneObject* badge = runner.GetWorld().ActiveScene().Find("Canvas/Badge");
    ASSERT_NE(badge, nullptr);
    auto* animation = badge->GetComponent<Animation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->IsPlaying("Cheer")) << "played automatically, found by its short name";
    Image* icon = badge->Find("Icon")->GetComponent<Image>();
    EXPECT_EQ(icon->GetSprite(), star);

    // At 0.75 s the position is 50 * 0.75 = 37.5 and the alpha is 0.75. The moon key at 0.5 s has
    // been passed, so the picture has changed.
    runner.RunFor(0.75);
    EXPECT_NEAR(static_cast<RectTransform&>(badge->GetTransform()).AnchoredPosition().y, 37.5, 1e-2);
    EXPECT_NEAR(icon->Color().a, 0.75, 1e-2);
    EXPECT_EQ(icon->GetSprite(), moon);
    // The clock is now at 1.25 s, past the 1 s end and past the event placed there. Nothing on the
    // badge handles "Done", and the warning has to name the event, its time, the clip and its
    // file.
    runner.RunFor(0.5);
    EXPECT_TRUE(animation->IsPlaying()) << "ClampForever holds its last frame";
    EXPECT_TRUE(runner.Log().Contains(LogLevel::Warning, "the event \"Done\" at 1 s of animation clip "
                                                         "'anim/badge/Cheer' (assets/anim/badge/Cheer.json)"));
    // Played by short name and then queried by full asset name: both must lead to the same clip.
    EXPECT_TRUE(animation->Play("Rest"));
    EXPECT_TRUE(animation->IsPlaying("anim/badge/Rest"));
    // The content is destroyed when the test returns, so the SceneManager must let go of its raw
    // pointer first.
    SceneManager::SetPack(nullptr);
}

TEST_F(ClipLoadingTest, AuthoringMistakesAreReportedWithFileAndPath) {
    WriteScene(R"({"type": "Animator", "_states": [{"name": "Idle", "clip": "anim/badge/Chear"}],
                   "_transitions": [{"from": "Any", "to": "Idle", "trigger": "Reset", "duraton": 1}]})");
    // No scene refers to this clip, yet its mistakes are expected in the report, so assets are
    // checked whether or not they are used.
    pack.Write("assets/anim/Bad.json", R"({"type": "AnimationClip", "_wrapMode": "Looping",
        "_curves": [{"path": "", "property": "PositionZ", "curve": {"keys": [[0, 1]]}}],
        "_events": [{"time": 1, "function": "Go", "parameter": 3}]})");
    HeadlessRunner runner;
    auto content = ContentPack::Load(pack.Path(), report);
    // Mistakes do not make the load fail: a pack still comes back and the report carries the
    // findings.
    ASSERT_TRUE(content);
    // ElementsAre fixes the order as well as the text. The asset file comes before the scene, and
    // in the scene the unknown field comes before the unresolved clip name, although _states is
    // written ahead of _transitions. The part after @ is a path into the JSON with indexes counted
    // from 0.
    EXPECT_THAT(
        Lines(report),
        ElementsAre(
            R"(assets/anim/Bad.json @/_wrapMode: unknown ClipWrapMode "Looping" (expected Once, Loop, ClampForever))",
            R"(assets/anim/Bad.json @/_curves/0/property: unknown AnimationProperty "PositionZ" (did you mean PositionX or PositionY?; expected PositionX, PositionY, ScaleX, ScaleY, Rotation, ColorR, ColorG, ColorB, ColorA, FillAmount, Active))",
            R"(assets/anim/Bad.json @/_events/0/parameter: unknown field "parameter" (did you mean intParameter?))",
            R"(scenes/Main.json @/objects/0/children/0/components/0/_transitions/0/duraton: unknown field "duraton" (did you mean duration?))",
            R"(scenes/Main.json @/objects/0/children/0/components/0/_states/0/clip: no asset named "anim/badge/Chear" (did you mean anim/badge/Cheer or anim/badge/Rest?))"));
}

}  // namespace
}  // namespace engine
