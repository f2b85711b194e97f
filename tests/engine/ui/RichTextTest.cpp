/*
 * Checks how markup is split into runs of text that share one style. Each input is parsed and its
 * runs are flattened into short strings, so a table row compares the whole result at once and a
 * failure prints readably. Tags that pair up and carry a usable value disappear and style the text
 * between them; the others stay in the text as written.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"

namespace engine {
namespace {

// A run as "text|flags" with flags b, i, c=<#hex>, s=<size>, l=<link> in that order.
std::string Describe(const TextRun& run) {
    std::string out = run.text + "|";
    if (run.bold) out += "b ";
    if (run.italic) out += "i ";
    if (run.color) out += "c=" + run.color->ToHtml() + " ";
    // The cast drops the fraction, so a size of 12.5 reads "s=12" in the table.
    if (run.size) out += "s=" + std::to_string(static_cast<int>(*run.size)) + " ";
    if (run.link) out += "l=" + *run.link + " ";
    // Only the space after the last flag is removed. A plain run ends in '|', so spaces in its own
    // text are never touched.
    if (out.back() == ' ') out.pop_back();
    return out;
}

std::vector<std::string> Runs(std::string_view text) {
    std::vector<std::string> out;
    for (const TextRun& run : RichText::Parse(text)) out.push_back(Describe(run));
    return out;
}

struct ParseCase {
    const char* input;
    std::vector<std::string> runs;
};

TEST(RichTextTest, ParsesTagsIntoStyledRuns) {
    // Tags may cross as well as nest: in "<b>bold<i>both</b>lean</i>" the italic outlives the
    // bold. Bold inside bold changes nothing, so "twice" and "once" join into one run. Closing an
    // inner colour or link brings back the outer one, and a colour given with six digits gets
    // alpha FF.
    const ParseCase cases[] = {
        {"plain words", {"plain words|"}},
        {"", {}},
        {"a <b>bold</b> word", {"a |", "bold|b", " word|"}},
        {"<i>lean</i>", {"lean|i"}},
        {"<B>upper</B>", {"upper|b"}},
        {"<b>x<i>y</i>z</b>", {"x|b", "y|b i", "z|b"}},
        {"<b><b>twice</b>once</b>!", {"twiceonce|b", "!|"}},
        {"<b>bold<i>both</b>lean</i>", {"bold|b", "both|b i", "lean|i"}},
        {"<color=red>r</color>", {"r|c=#FF0000FF"}},
        {"<color=\"blue\">q</color>", {"q|c=#0000FFFF"}},
        {"<color='green'>g</color>", {"g|c=#008000FF"}},
        {"<color=#11223344>h</color>", {"h|c=#11223344"}},
        {"<color=#a0B0c0>h</color>", {"h|c=#A0B0C0FF"}},
        {"<color=red>a<color=blue>b</color>c</color>", {"a|c=#FF0000FF", "b|c=#0000FFFF", "c|c=#FF0000FF"}},
        {"<size=30>big</size>n", {"big|s=30", "n|"}},
        {"<size=12.5>f</size>", {"f|s=12"}},
        {"<link=\"north\">go north</link>", {"go north|l=north"}},
        {"<link=market_1>buy</link>", {"buy|l=market_1"}},
        {"<link=a><b>x</b>y</link>", {"x|b l=a", "y|l=a"}},
        {"<link=a>x<link=b>y</link>z</link>", {"x|l=a", "y|l=b", "z|l=a"}},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(Runs(c.input), c.runs) << c.input;
}

TEST(RichTextTest, KeepsUnknownBadAndUnpairedTagsAsText) {
    // A rejected opener leaves its closer unpaired, so both stay as text. A closer takes the
    // nearest open tag: in "<b><b>one</b>" the second <b> applies and the first is kept as text.
    // In "2 <<b>3</b>" the lone '<' is a plain character and does not spoil the tag after it.
    const ParseCase cases[] = {
        {"<u>under</u>", {"<u>under</u>|"}},
        {"<b>never closed", {"<b>never closed|"}},
        {"closed </b> never opened", {"closed </b> never opened|"}},
        {"<b>one</b></b>", {"one|b", "</b>|"}},
        {"<b><b>one</b>", {"<b>|", "one|b"}},
        {"<color=banana>x</color>", {"<color=banana>x</color>|"}},
        {"<color=>x</color>", {"<color=>x</color>|"}},
        {"<color=\"red>x</color>", {"<color=\"red>x</color>|"}},
        {"<size=0>x</size>", {"<size=0>x</size>|"}},
        {"<size=-3>x</size>", {"<size=-3>x</size>|"}},
        {"<size=big>x</size>", {"<size=big>x</size>|"}},
        {"<link>x</link>", {"<link>x</link>|"}},
        {"<link=\"\">x</link>", {"<link=\"\">x</link>|"}},
        {"<b=1>x</b>", {"<b=1>x</b>|"}},
        {"a < b and c > d", {"a < b and c > d|"}},
        {"2 <<b>3</b>", {"2 <|", "3|b"}},
        {"<", {"<|"}},
        {"<>", {"<>|"}},
        {"</>", {"</>|"}},
        {"<b", {"<b|"}},
        {"<b>ok</b> <i>dangling", {"ok|b", " <i>dangling|"}},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(Runs(c.input), c.runs) << c.input;
}

TEST(RichTextTest, NeighbouringRunsDifferAndNoneIsEmpty) {
    // The empty pairs give no run of their own and leave "a" and "b" in the same style, so they
    // merge; "c" and "d" are both bold and merge across the closed and reopened tag.
    const std::vector<TextRun> runs = RichText::Parse("<b></b>a<i></i>b<b>c</b><b>d</b>");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "ab");
    EXPECT_EQ(runs[1].text, "cd");
    EXPECT_TRUE(runs[1].bold);
}

TEST(RichTextTest, StripRemovesOnlyTheAppliedTags) {
    // The link tags go and their text stays, while <u> is unknown and remains.
    EXPECT_EQ(RichText::Strip("Go <b>now</b>, <link=x>ɛ ɔ ŋ</link> <u>u</u>"), "Go now, ɛ ɔ ŋ <u>u</u>");
}

TEST(RichTextTest, SurvivesHostileInput) {
    // Builds 2000 bold openers, each followed by a colour that is never closed and a stray '<',
    // then a long stretch of '<' and only then the bold closers. The parser has to cope with deep
    // nesting, many unpaired tags and a tag start with no end nearby.
    std::string many;
    for (int i = 0; i < 2000; ++i) many += "<b><color=red><";
    many += std::string(3000, '<') + std::string(300, 'x') + ">";
    for (int i = 0; i < 2000; ++i) many += "</b>";
    const std::vector<TextRun> runs = RichText::Parse(many);
    size_t letters = 0;
    for (const TextRun& run : runs) letters += run.text.size();
    // The 3000 '<' characters alone are text that must survive, along with the x's after them.
    EXPECT_GT(letters, 3000u);
    EXPECT_TRUE(runs.back().bold);  // the closers paired with the openers
}

}  // namespace
}  // namespace engine
