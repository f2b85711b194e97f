// Image and text fades on game time: the pace and the exact end, the jump to the end colour of a
// fade-out, what each does when its element is already at the target, time scale 0, and the
// edges a content author can reach (no element, no fade time, an end colour that is not opaque).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/anim/ImageFade.h"
#include "game/anim/TextFade.h"
#include "tests/game/anim/AnimTestSupport.h"

namespace {

using animtest::AnimRig;
using engine::Color;

// Opaque white, which both helpers set as the end colour. The tests get the clear version of it
// with WithAlpha(0).
const Color END{1, 1, 1, 1};

// Each helper makes a new rectangle, gives its image or text the start colour, and then adds a
// fade that ends at END. FadeTime keeps its default, and the expected values below only hold if
// that is one second. The tests step the runner once between building a fade and starting it.
struct FadeRig : AnimRig {
    ImageFade& AddImageFade(Color start) {
        engine::SceneObject& object = AddRect("Picture").Owner();
        object.AddComponent<engine::Image>().SetColor(start);
        ImageFade& fade = object.AddComponent<ImageFade>();
        fade.EndColor = END;
        return fade;
    }
    TextFade& AddTextFade(Color start) {
        engine::SceneObject& object = AddRect("Label").Owner();
        object.AddComponent<engine::Text>().SetColor(start);
        TextFade& fade = object.AddComponent<TextFade>();
        fade.EndColor = END;
        return fade;
    }
};

TEST(ImageFadeIn, HalfwayAfterHalfTheTimeExactlyTheEndColourAtTheEndThenNotFading) {
    FadeRig rig;
    ImageFade& fade = rig.AddImageFade(Color(1, 1, 1, 0));
    rig.runner.Step();
    fade.FadeIn();
    EXPECT_TRUE(fade.fading);
    rig.runner.RunFor(0.5);
    // Alpha goes from 0 to 1 over one second, so half a second gives 0.5. The tolerance leaves
    // room for summed frame times.
    EXPECT_NEAR(fade.Image->Color().a, 0.5f, 1e-4f);
    rig.runner.RunFor(0.5);
    EXPECT_EQ(fade.Image->Color(), END);
    EXPECT_FLOAT_EQ(fade.Image->Color().a, 1.0f);
    // The colour arrives one step before the flag drops, so code that waits on fading goes on a
    // step after the picture looks finished.
    EXPECT_TRUE(fade.fading) << "the end is seen at the next step";
    rig.runner.Step();
    EXPECT_FALSE(fade.fading);
}

// The start colour differs from END in all four channels, so the jump shows at once, before any
// step. Alpha 0.5 after half a second proves that the fade starts from END: starting from the old
// alpha of 0.5, it would be at 0.25 by then.
TEST(ImageFadeOut, FromHalfFadedItJumpsToTheEndColourAndFadesOverTheWholeTime) {
    FadeRig rig;
    ImageFade& fade = rig.AddImageFade(Color(0.2f, 0.4f, 0.6f, 0.5f));
    rig.runner.Step();
    fade.FadeOut();
    EXPECT_EQ(fade.Image->Color(), END) << "the first step runs at once";
    rig.runner.RunFor(0.5);
    EXPECT_NEAR(fade.Image->Color().a, 0.5f, 1e-4f);
    EXPECT_TRUE(fade.fading);
    rig.runner.RunFor(0.5);
    rig.runner.Step();
    EXPECT_EQ(fade.Image->Color(), END.WithAlpha(0));
    EXPECT_FALSE(fade.fading);
}

// Each fade called on an element already at its target.
struct AtTarget {
    // The name labels the case. The two flags choose the text or image fade and its direction, and
    // start already has the alpha at which that direction ends.
    const char* name;
    bool text;
    bool fadeIn;
    Color start;
    Color expected;
};

// GoogleTest finds this overload by argument type and prints the case name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const AtTarget& c, std::ostream* out) { *out << c.name; }

class FadeAtTarget : public testing::TestWithParam<AtTarget> {};

TEST_P(FadeAtTarget, ImageFadesSetTheirTargetColourTextFadesLeaveTheColour) {
    const AtTarget& c = GetParam();
    FadeRig rig;
    // The two fades are separate types, so the shared checks read the colour through a function.
    // The captured fade lives in the rig's scene, so the lambda still works after its branch has
    // ended.
    std::function<Color()> colour;
    if (c.text) {
        TextFade& fade = rig.AddTextFade(c.start);
        rig.runner.Step();
        c.fadeIn ? fade.FadeIn() : fade.FadeOut();
        colour = [&fade] { return fade.text->Color(); };
    } else {
        ImageFade& fade = rig.AddImageFade(c.start);
        rig.runner.Step();
        c.fadeIn ? fade.FadeIn() : fade.FadeOut();
        EXPECT_FALSE(fade.fading) << "ended at once";
        colour = [&fade] { return fade.Image->Color(); };
    }
    EXPECT_EQ(colour(), c.expected);
    // Longer than a whole fade, so a fade that had been started after all would have changed the
    // colour by now.
    rig.runner.RunFor(1.5);
    EXPECT_EQ(colour(), c.expected) << "and stays";
}

// Red has the same alpha as END but other channels, so the result tells whether the colour was
// replaced or left alone.
const Color RED{1, 0, 0, 1};
const Color CLEAR_RED{1, 0, 0, 0};
// The image rows expect red to turn white at the alpha it already had; the text rows expect the
// red back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Fades, FadeAtTarget,
    testing::Values(AtTarget{"ImageInOnOpaque", false, true, RED, END},
                    AtTarget{"ImageOutOnClear", false, false, CLEAR_RED, END.WithAlpha(0)},
                    AtTarget{"TextInOnOpaque", true, true, RED, RED},
                    AtTarget{"TextOutOnClear", true, false, CLEAR_RED, CLEAR_RED}),
    [](const testing::TestParamInfo<AtTarget>& info) { return info.param.name; });

// Every fade runs on game time: at time scale 0 it holds, and goes on once time runs again.
struct Direction {
    const char* name;
    bool text;
    bool fadeIn;
};

// Keeps failure messages readable, as for the cases above.
void PrintTo(const Direction& c, std::ostream* out) { *out << c.name; }

class FadeTimeBase : public testing::TestWithParam<Direction> {};

TEST_P(FadeTimeBase, AtTimeScaleZeroAFadeDoesNotProgress) {
    const Direction& c = GetParam();
    FadeRig rig;
    // A fade starts from the opposite end of its range. For a fade-out that is END itself, so the
    // jump an image makes at the call changes nothing and the held colour can be compared with
    // start.
    const Color start = c.fadeIn ? END.WithAlpha(0) : END;
    std::function<Color()> colour;
    std::function<void()> go;
    if (c.text) {
        TextFade& fade = rig.AddTextFade(start);
        colour = [&fade] { return fade.text->Color(); };
        go = [&fade, &c] { c.fadeIn ? fade.FadeIn() : fade.FadeOut(); };
    } else {
        ImageFade& fade = rig.AddImageFade(start);
        colour = [&fade] { return fade.Image->Color(); };
        go = [&fade, &c] { c.fadeIn ? fade.FadeIn() : fade.FadeOut(); };
    }
    rig.runner.Step();
    // The time scale is static, not part of the rig. The checks up to its reset are EXPECTs, which
    // don't leave the test, so the reset is reached even if one of them fails.
    engine::Time::SetTimeScale(0);
    go();
    // Twice the length of the fade, so progress at scale 0 could not be missed.
    rig.runner.RunFor(2.0);
    EXPECT_EQ(colour(), start);
    engine::Time::SetTimeScale(1);
    rig.runner.RunFor(0.5);
    // Had the two seconds at scale 0 counted, alpha would be at its end by now. At 0.5 both
    // directions are halfway, 0 + 0.5 and 1 - 0.5, so one check serves them all.
    EXPECT_NEAR(colour().a, 0.5f, 1e-4f);
    // Brings the running time to 1.1 seconds, just past the end.
    rig.runner.RunFor(0.6);
    EXPECT_FLOAT_EQ(colour().a, c.fadeIn ? 1.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Fades, FadeTimeBase,
                         testing::Values(Direction{"ImageIn", false, true}, Direction{"ImageOut", false, false},
                                         Direction{"TextIn", true, true}, Direction{"TextOut", true, false}),
                         [](const testing::TestParamInfo<Direction>& info) { return info.param.name; });

// Deactivating the object ends the fade for good: activating it again does not resume it, so alpha
// is still 0.25 a second later.
TEST(ImageFadeLifecycle, ADeactivatedObjectStopsItsFadeWhereItWas) {
    FadeRig rig;
    ImageFade& fade = rig.AddImageFade(END.WithAlpha(0));
    rig.runner.Step();
    fade.FadeIn();
    rig.runner.RunFor(0.25);
    fade.Owner().SetActive(false);
    rig.runner.RunFor(1.0);
    fade.Owner().SetActive(true);
    rig.runner.RunFor(1.0);
    EXPECT_NEAR(fade.Image->Color().a, 0.25f, 1e-4f);
    // The flag drops when a fade reaches its end, which this one never does. A set flag is
    // therefore no proof that the colour is still moving.
    EXPECT_TRUE(fade.fading) << "until the next fade ends";
}

TEST(FadeEdges, NoElementWarnsNoFadeTimeFinishesAtOnceATranslucentEndFinishesOnTime) {
    FadeRig rig;
    // These two objects get a fade but no image or text, so there is nothing to colour.
    ImageFade& bare = rig.AddRect("Bare").Owner().AddComponent<ImageFade>();
    TextFade& bareText = rig.AddRect("BareText").Owner().AddComponent<TextFade>();
    ImageFade& instant = rig.AddImageFade(END.WithAlpha(0));
    instant.FadeTime = 0;
    ImageFade& tint = rig.AddImageFade(Color(0, 0, 0, 0));
    tint.EndColor = Color(0, 0, 0, 0.6f);
    rig.runner.Step();

    bare.FadeIn();
    bareText.FadeOut();
    // A count of exactly one also shows that building the objects and stepping them gave no such
    // warning: it comes from the call.
    EXPECT_EQ(rig.runner.Log().Count(engine::LogLevel::Warning, "has no Image"), 1) << rig.LogText();
    EXPECT_EQ(rig.runner.Log().Count(engine::LogLevel::Warning, "has no Text"), 1) << rig.LogText();

    instant.FadeIn();
    // No step has run since the call, so with no fade time the end colour is set inside FadeIn.
    // The flag still needs the next step to drop.
    EXPECT_EQ(instant.Image->Color(), END);
    rig.runner.Step();
    EXPECT_FALSE(instant.fading);

    tint.FadeIn();
    rig.runner.RunFor(0.5);
    // The alpha runs up to the end colour's own value, not to 1, so halfway is 0.6 * 0.5 = 0.3.
    EXPECT_NEAR(tint.Image->Color().a, 0.3f, 1e-4f);
    EXPECT_TRUE(tint.fading);
    rig.runner.RunFor(0.6);
    EXPECT_EQ(tint.Image->Color(), tint.EndColor);
    EXPECT_FALSE(tint.fading) << "an end colour below full alpha ends when the time is up";
}

TEST(FadeRegistration, ContentCallsTheFadesByName) {
    // The methods must be registered before they can be looked up by name below.
    RegisterGameTypes();
    FadeRig rig;
    ImageFade& image = rig.AddImageFade(END);
    TextFade& text = rig.AddTextFade(END);
    rig.runner.Step();
    const engine::MethodTable& methods = engine::TypeRegistry::Instance().Methods();
    // Invoke returns false if the call can't be made. The ASSERT then stops the test, as the
    // colours after it would say nothing.
    ASSERT_TRUE(methods.Invoke(image, "FadeOut", {}));
    ASSERT_TRUE(methods.Invoke(text, "FadeOut", {}));
    // A tenth of a second more than a fade takes, so both have ended. The text is then faded back
    // in from clear, which tries its other direction by name too.
    rig.runner.RunFor(1.1);
    EXPECT_FLOAT_EQ(image.Image->Color().a, 0.0f);
    EXPECT_FLOAT_EQ(text.text->Color().a, 0.0f);
    ASSERT_TRUE(methods.Invoke(text, "FadeIn", {}));
    rig.runner.RunFor(1.1);
    EXPECT_FLOAT_EQ(text.text->Color().a, 1.0f);
}

}  // namespace
