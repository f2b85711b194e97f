/*
 * Checks how an output size is turned into the rectangle the picture is drawn in, and how output
 * pixels convert to screen points inside it. Wide outputs are used whole and narrower ones get a
 * centred 16:9 rectangle. Output rows count down from the top, whereas screen points count up from
 * the rectangle's bottom row.
 */
#include "engine/render/Viewport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "engine/base/Errors.h"

namespace engine {
namespace {

struct ViewportCase {
    int outputWidth, outputHeight;
    int x, y, width, height;
};
void PrintTo(const ViewportCase& c, std::ostream* out) { *out << c.outputWidth << "x" << c.outputHeight; }

class ViewportRuleTest : public ::testing::TestWithParam<ViewportCase> {};

TEST_P(ViewportRuleTest, NarrowWindowsAreLetterboxedToTheCentredSixteenByNine) {
    const ViewportCase& c = GetParam();
    const Viewport viewport = Viewport::ForOutput(c.outputWidth, c.outputHeight);
    EXPECT_EQ(viewport, (Viewport{c.outputWidth, c.outputHeight, c.x, c.y, c.width, c.height}));
    // The flag has to agree with the rectangle: it is true exactly when both dimensions equal
    // those of the output.
    EXPECT_EQ(viewport.IsWholeOutput(), c.width == c.outputWidth && c.height == c.outputHeight);
}

// 800 x 480 is exactly 5:3 and stays whole, while 799 x 480 falls just below. Its height is 799 *
// 9 / 16 = 449.4, taken as 449, and the 31 rows left over put the top at 15, with the odd row
// going below. A width of 1 still gets a height of 1.
INSTANTIATE_TEST_SUITE_P(WindowSizes, ViewportRuleTest,
                         ::testing::Values(
                             // Landscape windows as wide as 5:3 or wider are used whole.
                             ViewportCase{800, 480, 0, 0, 800, 480}, ViewportCase{1024, 600, 0, 0, 1024, 600},
                             ViewportCase{1280, 720, 0, 0, 1280, 720}, ViewportCase{1920, 1080, 0, 0, 1920, 1080},
                             ViewportCase{2560, 1080, 0, 0, 2560, 1080},
                             // Narrower ones: the largest 16:9 rectangle, centred, bars above and below.
                             ViewportCase{799, 480, 0, 15, 799, 449}, ViewportCase{1280, 800, 0, 40, 1280, 720},
                             ViewportCase{1000, 1000, 0, 219, 1000, 562}, ViewportCase{480, 800, 0, 265, 480, 270},
                             ViewportCase{720, 1280, 0, 437, 720, 405}, ViewportCase{1, 1000, 0, 499, 1, 1}));

TEST(ViewportTest, OutputPixelsBecomeScreenPointsFromTheViewportsBottomLeft) {
    const Viewport portrait = Viewport::ForOutput(480, 800);  // rows 265..534
    EXPECT_EQ(portrait.OutputToScreen(10, 265), Vector2(10, 269));  // its top row
    EXPECT_EQ(portrait.OutputToScreen(10, 534), Vector2(10, 0));    // its bottom row
    // Points in the bars are not clamped to the viewport. They come out above Size().y - 1 or
    // below 0, so a caller can tell them from points inside.
    EXPECT_GT(portrait.OutputToScreen(10, 264).y, portrait.Size().y - 1);  // the bar above
    EXPECT_LT(portrait.OutputToScreen(10, 535).y, 0);                     // the bar below
    EXPECT_EQ(Viewport::ForOutput(200, 100).OutputToScreen(5, 0), Vector2(5, 99));
}

TEST(ViewportTest, AnOutputWithoutAreaIsRefused) {
    EXPECT_THAT([] { Viewport::ForOutput(0, 10); },
                ::testing::ThrowsMessage<ArgumentError>(::testing::HasSubstr("positive size, not 0 x 10")));
    EXPECT_THROW(Viewport::ForOutput(10, -1), ArgumentError);
}

}  // namespace
}  // namespace engine
