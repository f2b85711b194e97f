/*
 * Builds clips in code and checks what they write into an object tree, without content files. The
 * parameterized test samples one curve per property and reads the value back from the transform or
 * component that holds it. The next test follows on/off and sprite tracks over several moments,
 * calling Sample on the clip directly. The last one plays a clip through Animation components,
 * where tracks that find no target must warn and leave the others running.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/data/MediaAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/animation/AnimationTestSupport.h"

namespace engine {
namespace {

using testsupport::MakeClip;
using ::testing::HasSubstr;

// What the target object is given before sampling. Rect, Image and Text get a RectTransform; Plain
// and SpriteRenderer keep the ordinary transform.
enum class Holder { Plain, Rect, Image, Text, SpriteRenderer };

// One row of the property table. Both functions receive the target object itself, not the animated
// root, so a check on the parent has to climb up from there.
struct PropertyCase {
    const char* label;
    AnimationProperty property;
    Holder holder;
    const char* path;  // where the holder sits under the animated root
    float expected;    // the value read back after sampling a curve that is 0.4 at the sample time
    std::function<float(SceneObject&)> read;
    // A neighbouring value the write must leave as it was (1 for scales and colours, 0 for positions).
    std::function<float(SceneObject&)> untouched;
    float untouchedValue;
};

// googletest finds this overload by argument type and prints the label on a failure; without it
// the row would be dumped as raw bytes.
void PrintTo(const PropertyCase& row, std::ostream* out) { *out << row.label; }

// The cast is unchecked, so use this just on objects whose transform has been replaced by a
// RectTransform.
Vector2 Anchored(SceneObject& object) { return static_cast<RectTransform&>(object.GetTransform()).AnchoredPosition(); }
// Looking up the base type Graphic finds an Image or a Text, so one reader serves both.
Color GraphicColor(SceneObject& object) { return object.GetComponent<Graphic>()->Color(); }
Color RendererColor(SceneObject& object) { return object.GetComponent<SpriteRenderer>()->Color(); }

class PropertySamplingTest : public ::testing::TestWithParam<PropertyCase> {
protected:
    HeadlessRunner runner;
};

TEST_P(PropertySamplingTest, WritesTheCurveValueWhereThePropertyLives) {
    const PropertyCase& row = GetParam();
    SceneObject& root = runner.CreateObject("Root");
    SceneObject& arm = runner.CreateObject("Arm", &root);
    SceneObject& hand = runner.CreateObject("Hand", &arm);
    // An empty path means the animated root itself. Any other path is taken to mean the hand, so a
    // row must use either "" or "Arm/Hand".
    SceneObject& target = std::string(row.path).empty() ? root : hand;
    // The transform is replaced before an Image or Text is added to the object.
    if (row.holder != Holder::Plain && row.holder != Holder::SpriteRenderer) target.ReplaceTransform<RectTransform>();
    // Starts from a full fill, so that reading 0.4 afterwards proves the curve was written.
    if (row.holder == Holder::Image) target.AddComponent<Image>().SetFillAmount(1);
    if (row.holder == Holder::Text) target.AddComponent<Text>();
    if (row.holder == Holder::SpriteRenderer) target.AddComponent<SpriteRenderer>();

    auto clip = MakeClip("probe", ClipWrapMode::Once);
    // The line runs from 0.2 to 0.6, so at 0.5 s it gives 0.2 + 0.4 * 0.5 = 0.4. Neither end
    // equals 0.4, so a sample taken at the wrong end would fail.
    clip->AddCurve(row.path, row.property, AnimationCurve::Linear(0, 0.2f, 1, 0.6f));
    // Sampling writes straight into the tree below root; no player and no frame step is involved.
    clip->Sample(root, 0.5f);

    EXPECT_NEAR(row.read(target), row.expected, 1e-5);
    EXPECT_NEAR(row.untouched(target), row.untouchedValue, 1e-5);
    // A track that cannot bind logs a warning, so a count of zero shows that the path and the
    // holder were both found.
    EXPECT_EQ(runner.Log().Count(LogLevel::Warning), 0);
}

float LocalX(SceneObject& o) { return o.GetTransform().LocalPosition().x; }
float LocalY(SceneObject& o) { return o.GetTransform().LocalPosition().y; }

// The rows cover the transform, the anchored position and the colour, fill and active values. The
// anchored X row checks that the local x stays 0, which shows that the value went to the anchored
// position instead. Labels become test names through the last argument, so a new one must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Properties, PropertySamplingTest,
    ::testing::Values(
        PropertyCase{"PositionXOnTransform", AnimationProperty::PositionX, Holder::Plain, "", 0.4f, LocalX, LocalY, 0},
        PropertyCase{"PositionYOnChildTransform", AnimationProperty::PositionY, Holder::Plain, "Arm/Hand", 0.4f, LocalY,
                     LocalX, 0},
        PropertyCase{"PositionXIsAnchoredOnRect", AnimationProperty::PositionX, Holder::Rect, "Arm/Hand", 0.4f,
                     [](SceneObject& o) { return Anchored(o).x; }, LocalX, 0},
        PropertyCase{"PositionYIsAnchoredOnRect", AnimationProperty::PositionY, Holder::Rect, "", 0.4f,
                     [](SceneObject& o) { return Anchored(o).y; }, [](SceneObject& o) { return Anchored(o).x; }, 0},
        PropertyCase{"ScaleX", AnimationProperty::ScaleX, Holder::Plain, "Arm/Hand", 0.4f,
                     [](SceneObject& o) { return o.GetTransform().LocalScale().x; },
                     [](SceneObject& o) { return o.GetTransform().LocalScale().y; }, 1},
        PropertyCase{"ScaleYOnRect", AnimationProperty::ScaleY, Holder::Rect, "", 0.4f,
                     [](SceneObject& o) { return o.GetTransform().LocalScale().y; },
                     [](SceneObject& o) { return o.GetTransform().LocalScale().x; }, 1},
        PropertyCase{"Rotation", AnimationProperty::Rotation, Holder::Plain, "Arm/Hand", 0.4f,
                     [](SceneObject& o) { return o.GetTransform().LocalRotation(); }, LocalX, 0},
        PropertyCase{"ColorROnImage", AnimationProperty::ColorR, Holder::Image, "Arm/Hand", 0.4f,
                     [](SceneObject& o) { return GraphicColor(o).r; }, [](SceneObject& o) { return GraphicColor(o).g; }, 1},
        PropertyCase{"ColorGOnText", AnimationProperty::ColorG, Holder::Text, "", 0.4f,
                     [](SceneObject& o) { return GraphicColor(o).g; }, [](SceneObject& o) { return GraphicColor(o).b; }, 1},
        PropertyCase{"ColorBOnSpriteRenderer", AnimationProperty::ColorB, Holder::SpriteRenderer, "Arm/Hand", 0.4f,
                     [](SceneObject& o) { return RendererColor(o).b; }, [](SceneObject& o) { return RendererColor(o).a; }, 1},
        PropertyCase{"ColorAOnImage", AnimationProperty::ColorA, Holder::Image, "", 0.4f,
                     [](SceneObject& o) { return GraphicColor(o).a; }, [](SceneObject& o) { return GraphicColor(o).r; }, 1},
        PropertyCase{"ColorAOnSpriteRenderer", AnimationProperty::ColorA, Holder::SpriteRenderer, "", 0.4f,
                     [](SceneObject& o) { return RendererColor(o).a; }, [](SceneObject& o) { return RendererColor(o).r; }, 1},
        PropertyCase{"FillAmount", AnimationProperty::FillAmount, Holder::Image, "Arm/Hand", 0.4f,
                     [](SceneObject& o) { return o.GetComponent<Image>()->FillAmount(); },
                     [](SceneObject& o) { return GraphicColor(o).a; }, 1},
        // 0.4 is below the half-way mark: off. The parent stays on.
        PropertyCase{"ActiveOnChild", AnimationProperty::Active, Holder::Plain, "Arm/Hand", 0,
                     [](SceneObject& o) { return o.ActiveSelf() ? 1.0f : 0.0f; },
                     [](SceneObject& o) { return o.Parent()->ActiveSelf() ? 1.0f : 0.0f; }, 1}),
    [](const ::testing::TestParamInfo<PropertyCase>& info) { return std::string(info.param.label); });

TEST(ClipSamplingTest, ActiveSwitchesAtHalfAndSpritesHoldUntilTheNextKey) {
    HeadlessRunner runner;
    SceneObject& root = runner.CreateObject("Root");
    SceneObject& icon = runner.CreateObject("Icon", &root);
    icon.ReplaceTransform<RectTransform>();
    Image& image = icon.AddComponent<Image>();
    SceneObject& world = runner.CreateObject("Prop", &root);
    SpriteRenderer& renderer = world.AddComponent<SpriteRenderer>();
    Sprite first, second, third;

    // The length of 0 stands for "not authored", so the clip takes it from its keys: the curve
    // ends at 1 and the last sprite key at 0.9, giving 1.
    auto clip = MakeClip("swap", ClipWrapMode::Once, 0);
    // This curve's value equals the time, so the switch point can be read directly: 0.49 is off
    // and 0.5 is already on.
    clip->AddCurve("Icon", AnimationProperty::Active, AnimationCurve::Linear(0, 0, 1, 1));
    // Keys out of order, as an author may write them.
    clip->AddSpriteTrack({"Icon", {{0.5f, &second}, {0, &first}, {0.9f, &third}}});
    // A single key at 0.25 also applies before its own time: the moment at 0 expects this sprite
    // too.
    clip->AddSpriteTrack({"Prop", {{0.25f, &second}}});
    EXPECT_FLOAT_EQ(clip->Length(), 1) << "no authored length: the last key's time";

    struct Moment {
        float time;
        bool iconActive;
        Sprite* iconSprite;
        Sprite* propSprite;
    };
    // The moments sit on both sides of the 0.5 key, and 7 lies far past the end, where the final
    // state must hold. In the first two the icon is inactive and still receives its sprite, so
    // being switched off does not stop its tracks.
    for (const Moment& moment : {Moment{0, false, &first, &second}, Moment{0.49f, false, &first, &second},
                                 Moment{0.5f, true, &second, &second}, Moment{0.95f, true, &third, &second},
                                 Moment{7, true, &third, &second}}) {
        clip->Sample(root, moment.time);
        EXPECT_EQ(icon.ActiveSelf(), moment.iconActive) << "at " << moment.time;
        EXPECT_EQ(image.GetSprite(), moment.iconSprite) << "at " << moment.time;
        EXPECT_EQ(renderer.GetSprite(), moment.propSprite) << "at " << moment.time;
    }
}

TEST(ClipSamplingTest, ATrackThatCannotBindWarnsOncePerPlayerAndTheRestPlays) {
    HeadlessRunner runner;
    // Three of the five tracks below cannot bind: a misspelt child, a colour on an object without
    // a graphic, and a sprite on an object without an image. The good PositionX curve is added
    // last, so it shows that failures ahead of it do not end the sampling.
    auto clip = MakeClip("wave", ClipWrapMode::Loop);
    clip->AddCurve("Hand", AnimationProperty::Rotation, AnimationCurve::Linear(0, 0, 1, 90));
    clip->AddCurve("Hnd", AnimationProperty::Rotation, AnimationCurve::Linear(0, 0, 1, 90));
    clip->AddCurve("", AnimationProperty::ColorA, AnimationCurve::Linear(0, 1, 1, 0));
    clip->AddSpriteTrack({"Hand", {{0, nullptr}}});
    clip->AddCurve("", AnimationProperty::PositionX, AnimationCurve::Linear(0, 0, 1, 10));

    // Builds a root with its own Hand child and its own Animation. The players share one clip, so
    // whatever is remembered about warnings must be kept per player and not in the clip.
    auto makePlayer = [&](const char* name) -> Animation& {
        SceneObject& root = runner.CreateObject(name);
        runner.CreateObject("Hand", &root);
        Animation& animation = root.AddComponent<Animation>();
        animation.AddClip(clip.get());
        return animation;
    };
    Animation& first = makePlayer("Waver");
    first.Play("wave");
    runner.RunFor(0.5);
    first.Play("wave");  // played again: no second warning
    // A manual sample in the middle of playback must neither warn again nor move the playing time,
    // as the values below confirm.
    first.Sample("wave", 0.25f);
    runner.RunFor(0.5);

    // The second Play restarted the clip, so half a second later x is 10 * 0.5 = 5 and the
    // rotation 90 * 0.5 = 45. Had the time run on to 1 s, the loop would have wrapped to 0; had
    // the manual sample moved it, x would be 7.5.
    EXPECT_NEAR(first.Owner().GetTransform().LocalPosition().x, 5, 1e-3);
    EXPECT_NEAR(first.Owner().Find("Hand")->GetTransform().LocalRotation(), 45, 1e-2);
    const LogCapture& log = runner.Log();
    const std::string place = "animation clip 'anim/wave' (assets/anim/wave.json) on 'Waver': ";
    // The total must be checked before the second player exists, because that one adds warnings of
    // its own. Three warnings for three failing tracks leave no room for repeats.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning, place + "no child at path \"Hnd\" for its Rotation curve"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        place + "the object at path \"\" has no Graphic (Image or Text) or SpriteRenderer to take ColorA"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Warning, place + "the object at path \"Hand\" has no Image or SpriteRenderer to take Sprite"),
              1);

    // Another player of the same clip gets its own warnings.
    makePlayer("Other").Play("wave");
    EXPECT_EQ(log.Count(LogLevel::Warning, "on 'Other': no child at path \"Hnd\""), 1);
}

}  // namespace
}  // namespace engine
