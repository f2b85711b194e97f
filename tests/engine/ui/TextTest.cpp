/*
 * Lays out and draws labels with real fonts and checks them in two ways: through Layout(), which
 * gives lines and pieces, and through pixels read back after a draw. Layout() can be asked
 * straight after a setter, while pixel counts describe the last draw. Exact glyph shapes are not
 * pinned, so pixel checks use bounds, minimum counts and ratios. Screen points have y up and
 * renderer rows count down. The log is part of the result too: overlong text and a missing font
 * must each be reported once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>

#include "engine/data/MediaAsset.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

namespace engine {
namespace {

using uitest::UiTestScene;
using ::testing::ElementsAre;

constexpr int OUT_W = 400, OUT_H = 200;
// On the 200 pixel high target this is columns 50 to 349 and renderer rows 70 to 129.
constexpr int RECT_X = 50, RECT_Y = 70, RECT_W = 300, RECT_H = 60;  // screen pixels, y up

// The lit pixels' bounds in renderer pixels (y down), or nullopt when nothing is lit.
struct Bounds {
    int left, top, right, bottom;  // inclusive
};
std::optional<Bounds> LitBounds(const Renderer& renderer, const std::function<bool(const Color&)>& lit = UiTestScene::IsLit) {
    std::optional<Bounds> bounds;
    for (int y = 0; y < renderer.Height(); ++y) {
        for (int x = 0; x < renderer.Width(); ++x) {
            if (!lit(renderer.ReadPixel(x, y))) continue;
            // The first lit pixel seeds all four edges, so the min and max below need no special
            // starting values.
            if (!bounds) bounds = Bounds{x, y, x, y};
            bounds->left = std::min(bounds->left, x);
            bounds->right = std::max(bounds->right, x);
            bounds->top = std::min(bounds->top, y);
            bounds->bottom = std::max(bounds->bottom, y);
        }
    }
    return bounds;
}

// The first renderer pixel that passes the test, as a screen point (its centre, y up).
std::optional<Vector2> FirstPixelWhere(const Renderer& renderer, const std::function<bool(const Color&)>& test) {
    // Rows are scanned from the top and each from the left, so the result is the topmost match.
    for (int y = 0; y < renderer.Height(); ++y) {
        for (int x = 0; x < renderer.Width(); ++x) {
            if (test(renderer.ReadPixel(x, y))) {
                // The half pixel aims at the pixel's centre: in a target 200 high, row 0 becomes y
                // = 199.5 and row 199 becomes 0.5.
                return Vector2{static_cast<float>(x) + 0.5f, static_cast<float>(renderer.Height() - y) - 0.5f};
            }
        }
    }
    return std::nullopt;
}

// The thresholds accept only nearly full colour, so the blended edge pixels of a glyph count for
// none of the three colours.
bool IsRed(const Color& c) { return c.r > 0.9f && c.g < 0.2f && c.b < 0.2f; }
bool IsBlue(const Color& c) { return c.b > 0.9f && c.r < 0.2f && c.g < 0.2f; }
bool IsWhite(const Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }

class TextTest : public ::testing::Test {
protected:
    Text& AddLabel(const std::string& text, const Vector2& size = {RECT_W, RECT_H}) {
        Text& label = scene.AddGraphic<Text>("label", {RECT_X, RECT_Y}, size);
        label.SetText(text);
        return label;
    }
    // Lit pixels of the whole target less those in the rectangle. The rectangle is measured from
    // its bottom-left corner, so a label of another size must pass that size here.
    int LitOutsideRect(int width = RECT_W, int height = RECT_H) const {
        const int inside = scene.CountPixels(UiTestScene::IsLit, RECT_X, OUT_H - RECT_Y - height, RECT_X + width, OUT_H - RECT_Y);
        return scene.CountPixels(UiTestScene::IsLit) - inside;
    }

    UiTestScene scene{OUT_W, OUT_H};
};

TEST_F(TextTest, TheDefaultFontsHaveTheKrioLettersInEveryStyle) {
    // The style name comes from the font face itself, so this shows that a separate face is opened
    // for each style; bold imitated on the regular face would still be called "Book".
    const struct {
        bool bold, italic;
        const char* styleName;
    } styles[] = {{false, false, "Book"}, {true, false, "Bold"}, {false, true, "Oblique"}, {true, true, "Bold Oblique"}};
    for (const auto& style : styles) {
        TTF_Font* font = FontCache::Instance().Get(FontCache::DEFAULT_FONT_FILE, 20, style.bold, style.italic);
        ASSERT_NE(font, nullptr) << style.styleName;
        EXPECT_STREQ(TTF_FontFaceStyleName(font), style.styleName);
        // These are the small letters ɛ, ɔ and ŋ, then their capitals.
        for (Uint32 letter : {0x025Bu, 0x0254u, 0x014Bu, 0x0190u, 0x0186u, 0x014Au}) {
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, letter)) << style.styleName << " U+" << std::hex << letter;
        }
    }
}

TEST_F(TextTest, DrawsInsideItsRectangleAndNowhereElse) {
    AddLabel("Wɛ de go, ɔl ŋ!");
    scene.Draw();
    const int inside = scene.CountPixels(UiTestScene::IsLit, RECT_X, OUT_H - RECT_Y - RECT_H, RECT_X + RECT_W, OUT_H - RECT_Y);
    EXPECT_GT(inside, 150);
    EXPECT_EQ(LitOutsideRect(), 0);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheRectangle) {
    // H rises to capital height while g and ŋ reach below the baseline, so the lit bounds take in
    // both ends of the line.
    Text& label = AddLabel("Hgŋ");
    const int rectLeft = RECT_X, rectRight = RECT_X + RECT_W - 1;
    const int rectTop = OUT_H - RECT_Y - RECT_H, rectBottom = OUT_H - RECT_Y - 1;
    for (TextAnchor anchor : EnumValues<TextAnchor>()) {
        SCOPED_TRACE(EnumName(anchor));
        label.SetAlignment(anchor);
        scene.Draw();
        const auto bounds = LitBounds(*scene.renderer);
        // The bounds are dereferenced below, so a blank drawing has to end the test here.
        ASSERT_TRUE(bounds);
        switch (AnchorColumn(anchor)) {
            // The slack is for the gap between the edge of the laid-out block and the first lit
            // pixel; it is larger vertically, where a line is taller than its letters. These
            // checks are one-sided, and text running out past the edge is caught by LitOutsideRect
            // below.
            case 0: EXPECT_LE(bounds->left - rectLeft, 4); break;
            case 1: EXPECT_NEAR((bounds->left + bounds->right) / 2.0, (rectLeft + rectRight) / 2.0, 4); break;
            default: EXPECT_LE(rectRight - bounds->right, 4); break;
        }
        switch (AnchorRow(anchor)) {
            case 0: EXPECT_LE(bounds->top - rectTop, 8); break;
            case 1: EXPECT_NEAR((bounds->top + bounds->bottom) / 2.0, (rectTop + rectBottom) / 2.0, 6); break;
            default: EXPECT_LE(rectBottom - bounds->bottom, 8); break;
        }
        EXPECT_EQ(LitOutsideRect(), 0);
    }
}

TEST_F(TextTest, WrapsWordsToTheWidthAndBreaksWordsLongerThanALine) {
    Text& label = AddLabel("Dis na wan lɔng sentens we go rap ɔva nain o tɛn layn dɛn", {120, 130});
    label.SetFontSize(14);
    scene.Draw();
    EXPECT_GE(label.Layout().LineCount(), 4);
    EXPECT_EQ(LitOutsideRect(120, 130), 0);
    // Collecting the words of all pieces in order must give back the sentence. A word broken
    // across lines would appear as two entries.
    std::vector<std::string> words;  // lines break between words only
    for (const TextPiece& piece : label.Layout().Pieces()) {
        EXPECT_LE(piece.x + piece.width, 120) << piece.text;
        std::istringstream split(piece.text);
        for (std::string word; split >> word;) words.push_back(word);
    }
    EXPECT_THAT(words, ElementsAre("Dis", "na", "wan", "lɔng", "sentens", "we", "go", "rap", "ɔva", "nain", "o", "tɛn",
                                   "layn", "dɛn"));

    // 36 letters without a space cannot fit the 120 pixel width, so here breaking inside the word
    // is the only way to stay within the box.
    label.SetText("Abcdefghijklmnopqrstuvwxyzabcdefghij");
    scene.Draw();
    EXPECT_GE(label.Layout().LineCount(), 3);
    EXPECT_EQ(LitOutsideRect(120, 130), 0);

    // No draw is needed before asking for the layout. The empty line between the two breaks counts
    // as a line.
    label.SetText("one\n\nthree");
    EXPECT_EQ(label.Layout().LineCount(), 3);
    // A tab becomes four spaces wherever it stands, and the line remains a single piece.
    label.SetText("tab\there");
    ASSERT_EQ(label.Layout().Pieces().size(), 1u);
    EXPECT_EQ(label.Layout().Pieces()[0].text, "tab    here");

    label.SetText("Dis na wan lɔng sentens");
    // Turning wrapping off must renew the layout although the text stays the same.
    label.SetWrap(false);
    scene.Draw();
    EXPECT_EQ(label.Layout().LineCount(), 1);
    EXPECT_GT(LitOutsideRect(120, 130), 0);  // it runs past the right edge
}

TEST_F(TextTest, RelayoutFollowsTheTextTheRectangleAndTheColour) {
    Text& label = AddLabel("I");
    scene.Draw();
    const int narrow = scene.CountPixels(UiTestScene::IsLit);
    label.SetText("WWWW");
    scene.Draw();
    // Four wide letters must light more than four times what one thin letter did; a picture kept
    // from the old text would not.
    EXPECT_GT(scene.CountPixels(UiTestScene::IsLit), narrow * 4);

    label.SetText("ɛ ɔ ŋ ɛ ɔ ŋ ɛ ɔ ŋ");
    scene.Draw();
    const int oneLine = label.Layout().LineCount();
    // The change is made on the transform, not on the label, so the label has to notice the new
    // width by itself.
    label.GetRectTransform()->SetSizeDelta({60, RECT_H});
    scene.Draw();
    EXPECT_GT(label.Layout().LineCount(), oneLine);

    label.SetColor(Color::red);
    scene.Draw();
    EXPECT_GT(scene.CountPixels(IsRed), 20);
    // No white may be left, which would mean that glyphs in the old colour were still drawn.
    EXPECT_EQ(scene.CountPixels(IsWhite), 0);

    label.SetText("");
    scene.Draw();
    EXPECT_EQ(scene.CountPixels(UiTestScene::IsLit), 0);
}

TEST_F(TextTest, RichTextStylesRunsAndCanBeSwitchedOff) {
    Text& label = AddLabel("<color=red>red</color> <color=#0000FF>blue</color>");
    scene.Draw();
    EXPECT_GT(scene.CountPixels(IsRed), 20);
    EXPECT_GT(scene.CountPixels(IsBlue), 20);

    // Sets the text and measures its first piece without drawing; an empty layout counts as width
    // 0, because front() needs at least one piece.
    auto widthOf = [&](const std::string& text) {
        label.SetText(text);
        const auto& pieces = label.Layout().Pieces();
        return pieces.empty() ? 0.0f : pieces.front().width;
    };
    EXPECT_GT(widthOf("<b>market</b>"), widthOf("market") * 1.05f);
    // The second letter has the default size of 24, half of 48, so 1.5 leaves room for font
    // rounding.
    label.SetText("<size=48>B</size>b");
    ASSERT_EQ(label.Layout().Pieces().size(), 2u);
    EXPECT_GT(label.Layout().Pieces()[0].height, label.Layout().Pieces()[1].height * 1.5f);
    // Pieces of one line share a baseline: the small one starts lower.
    EXPECT_GT(label.Layout().Pieces()[1].y, label.Layout().Pieces()[0].y);

    label.SetText("<b>tag</b>");
    // The text was set first, so this switch alone must bring the tags back as plain characters.
    label.SetRichText(false);
    ASSERT_EQ(label.Layout().Pieces().size(), 1u);
    EXPECT_EQ(label.Layout().Pieces()[0].text, "<b>tag</b>");
}

TEST_F(TextTest, FindLinkAtNamesTheLinkUnderThePointAndNothingElsewhere) {
    // The colours mark what to look for: red pixels belong to the "north" link, blue to "south",
    // and white to the words outside both links.
    Text& label = AddLabel("Go <link=\"north\"><color=red>north</color></link> or <link=south><color=blue>south</color></link>");
    label.SetAlignment(TextAnchor::MiddleCenter);
    // The second pass turns the label upright, so FindLinkAt must undo the rotation before it
    // looks for the link.
    for (float degrees : {0.0f, 90.0f}) {
        SCOPED_TRACE(degrees);
        RectTransform& rect = *label.GetRectTransform();
        // With the pivot at the label's centre and the centre placed mid-screen, the turned text
        // stays in view.
        rect.SetPivot({0.5f, 0.5f});
        rect.SetAnchoredPosition({OUT_W / 2.0f, OUT_H / 2.0f});
        rect.SetLocalRotation(degrees);
        scene.Draw();
        // FirstPixelWhere already returns a screen point with y up, the form FindLinkAt takes, so
        // no flip is needed here.
        const auto red = FirstPixelWhere(*scene.renderer, IsRed);
        const auto blue = FirstPixelWhere(*scene.renderer, IsBlue);
        const auto white = FirstPixelWhere(*scene.renderer, IsWhite);
        ASSERT_TRUE(red && blue && white);
        EXPECT_EQ(label.FindLinkAt(*red), "north");
        EXPECT_EQ(label.FindLinkAt(*blue), "south");
        EXPECT_EQ(label.FindLinkAt(*white), std::nullopt);
        // This corner is outside the label in both positions.
        EXPECT_EQ(label.FindLinkAt({2, 2}), std::nullopt);
    }
}

TEST_F(TextTest, GlyphsFollowTheCanvasScale) {
    Text& label = AddLabel("Kɔntri");
    scene.Draw();
    const auto small = LitBounds(*scene.renderer);
    ASSERT_TRUE(small);

    auto big = Renderer::CreateOffscreen(OUT_W * 2, OUT_H * 2);  // the canvas keeps its 400 x 200 reference
    big->Clear(Color::black);
    scene.ui.Draw(*big);
    const auto large = LitBounds(*big);
    ASSERT_TRUE(large);
    // The bounds are inclusive, so a height is bottom - top + 1. The tolerance allows for glyphs
    // being rendered anew at the larger size instead of being stretched exactly.
    const float ratio = static_cast<float>(large->bottom - large->top + 1) / static_cast<float>(small->bottom - small->top + 1);
    EXPECT_NEAR(ratio, 2.0f, 0.2f);
    // The layout is in canvas units, so the larger target must not change the line count.
    EXPECT_EQ(label.Layout().LineCount(), 1);
    Text::ReleaseAllTextures();  // the big renderer goes before the label
}

// Code points in UTF-8 text.
size_t Characters(const std::string& text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: ɛ is the bytes C9 9B, of
    // which only C9 counts.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

TEST_F(TextTest, ALabelHoldsAtMostTheLimitCutOnACharacterWithOneWarning) {
    Text& label = AddLabel("");
    label.SetWrap(false);
    std::string full;
    // Each ɛ takes two bytes, so the text is exactly at the limit in characters and twice that in
    // bytes. It must pass uncut and unreported, which shows that the limit counts characters.
    for (size_t i = 0; i < Text::MAX_CHARACTERS; ++i) full += "ɛ";
    label.SetText(full);
    ASSERT_EQ(label.Layout().Pieces().size(), 1u);
    EXPECT_EQ(label.Layout().Pieces()[0].text, full);
    EXPECT_EQ(scene.runner.Log().Count(LogLevel::Warning, "characters a label holds"), 0);

    label.SetText(full + "X");
    ASSERT_EQ(label.Layout().Pieces().size(), 1u);
    EXPECT_EQ(label.Layout().Pieces()[0].text, full);
    // A second overlong text on the same label is cut again but not reported again.
    label.SetText(full + "Y");
    // Called for its effect: the new text has to be laid out before the log is counted, or a
    // repeated warning would go unseen.
    label.Layout();
    EXPECT_EQ(scene.runner.Log().Count(LogLevel::Warning, "'Canvas/label': its text is longer than the 16384 characters"), 1);
    EXPECT_EQ(label.GetText(), full + "Y");  // what was set stays; only the layout is cut
}

struct HugeTextCase {
    const char* name;
    TextAnchor alignment;
};
void PrintTo(const HugeTextCase& c, std::ostream* out) { *out << c.name; }

// Adds the parameter to the TextTest fixture, so these cases share its scene and helpers.
class HugeTextTest : public TextTest, public ::testing::WithParamInterface<HugeTextCase> {};

// 1.8 MB of text in one label: only the lines that touch its box are rendered, so its textures
// and its pixels stay within the box and a line past it.
TEST_P(HugeTextTest, DrawsOnlyTheLinesThatTouchItsBox) {
    std::string text;
    while (text.size() < 1800 * 1000) text += "Wɛ de go na di makit fɔ bay rɛs. ";
    Text& label = AddLabel(text);
    label.SetAlignment(GetParam().alignment);
    scene.Draw();
    const TextLayout& layout = label.Layout();
    ASSERT_FALSE(layout.Pieces().empty());
    EXPECT_GT(layout.LineCount(), 100) << "the cut text still runs far past the box";
    // The canvas is at scale 1 here, so a line height in canvas units is also one in pixels.
    const int line = static_cast<int>(layout.Pieces()[0].lineHeight);
    // The budget is the box plus one line above and one below. With a 28 pixel line this is 300 *
    // 116 = 34800 pixels, however long the text is.
    EXPECT_LE(label.TexturePixels(), static_cast<size_t>(RECT_W) * static_cast<size_t>(RECT_H + 2 * line));
    EXPECT_GT(scene.CountPixels(UiTestScene::IsLit), 500);
    // The band reaches one line above and below the box, because a line that only partly touches
    // the box is drawn whole.
    const int inReach = scene.CountPixels(UiTestScene::IsLit, RECT_X, OUT_H - RECT_Y - RECT_H - line, RECT_X + RECT_W,
                                          OUT_H - RECT_Y + line);
    EXPECT_EQ(scene.CountPixels(UiTestScene::IsLit) - inReach, 0);
    EXPECT_EQ(scene.runner.Log().Count(LogLevel::Warning, "characters a label holds"), 1);
}

// The alignments put the box at the start, the middle and the end of the overflowing text, so
// lines have to be skipped after it, on both sides and before it.
INSTANTIATE_TEST_SUITE_P(Alignments, HugeTextTest,
                         ::testing::Values(HugeTextCase{"upper_left", TextAnchor::UpperLeft},
                                           HugeTextCase{"middle_center", TextAnchor::MiddleCenter},
                                           HugeTextCase{"lower_right", TextAnchor::LowerRight}));

TEST_F(TextTest, AnUnwrappedLineRunsOnToTheScreenEdgeAndIsRenderedNoFurther) {
    // Each turn adds 10 characters, and the loop stops short of the limit, at 16380 of 16384, so
    // the text is long but not cut.
    std::string text;
    while (Characters(text) + 10 < Text::MAX_CHARACTERS) text += "ɔl ŋ ɛ ɔl ";
    Text& label = AddLabel(text, {120, RECT_H});
    label.SetWrap(false);
    scene.Draw();
    ASSERT_EQ(label.Layout().Pieces().size(), 1u);
    const TextPiece& piece = label.Layout().Pieces()[0];
    // More than 40000 pixels wide, far more than a texture of the whole line should ever need.
    EXPECT_GT(piece.width, OUT_W * 100) << "the laid-out line is far wider than the screen";
    // The budget is one line high and as wide as the screen plus four line heights of slack.
    EXPECT_LE(label.TexturePixels(), static_cast<size_t>((OUT_W + 4 * piece.height) * piece.height));
    // Past the box it shows to the right edge of the screen.
    EXPECT_GT(scene.CountPixels(UiTestScene::IsLit, OUT_W - 40, 0, OUT_W, OUT_H), 20);
    // The line starts at the box's left edge, so nothing may show before it.
    EXPECT_EQ(scene.CountPixels(UiTestScene::IsLit, 0, 0, RECT_X, OUT_H), 0);

    // Moved left, the line shows from its middle: the part now on the screen is rendered.
    label.GetRectTransform()->SetAnchoredPosition({-2000, RECT_Y});
    // The box now ends at x = -1880, wholly off the screen, yet the line is long enough to cross
    // it from edge to edge.
    scene.Draw();
    EXPECT_GT(scene.CountPixels(UiTestScene::IsLit, 0, 0, 40, OUT_H), 20);
    EXPECT_GT(scene.CountPixels(UiTestScene::IsLit, OUT_W - 40, 0, OUT_W, OUT_H), 20);
    // The same budget holds after the move, so the part rendered before must not be kept in
    // addition to the new one.
    EXPECT_LE(label.TexturePixels(), static_cast<size_t>((OUT_W + 4 * piece.height) * piece.height));
}

TEST_F(TextTest, AMissingFontFallsBackToTheDefaultAndIsNamedOnce) {
    Font missing;
    missing.SetFullPath("/nowhere/NoSuchFont.ttf");
    Text& label = AddLabel("still readable");
    label.SetFont(&missing);
    // Drawn twice on purpose: the failure must be remembered, so that the second draw adds no
    // second error.
    scene.Draw();
    scene.Draw();
    EXPECT_GT(scene.CountPixels(UiTestScene::IsLit), 50);
    EXPECT_EQ(scene.runner.Log().Count(LogLevel::Error, "NoSuchFont.ttf"), 1);
    // The font is local to this test while the label lives on in the scene, so the label lets go
    // of it before it is destroyed.
    label.SetFont(nullptr);
}

}  // namespace
}  // namespace engine
