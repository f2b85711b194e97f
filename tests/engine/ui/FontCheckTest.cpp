// Fonts are opened the one way the game opens them (FontCache): a file that does not open as a
// font, or cannot draw a letter, is refused with why, for the content checker and for labels alike.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/base/Errors.h"
#include "engine/base/LogCapture.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/FontCache.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

struct BadFont {
    const char* name;
    const char* fileName;
    std::string bytes;
};
void PrintTo(const BadFont& c, std::ostream* out) { *out << c.name; }

class FontCheckTest : public ::testing::TestWithParam<BadFont> {
protected:
    HeadlessRunner runner;
};

// Group: checker findings for fonts.
TEST_P(FontCheckTest, IsRefusedAndALabelsFontCacheNamesItOnce) {
    const BadFont& c = GetParam();
    const std::filesystem::path file = runner.Platform().AppDataPath() / c.fileName;
    std::ofstream(file, std::ios::binary) << c.bytes;
    try {
        FontCache::Instance().Check(file);
        FAIL() << c.name << " opened as a font";
    } catch (const InvalidOperationError& error) {
        EXPECT_THAT(error.what(), HasSubstr("is not a font the game can open"));
        EXPECT_THAT(error.what(), HasSubstr(".ttf"));
    }
    EXPECT_EQ(FontCache::Instance().Get(file, 20, false, false), nullptr);
    EXPECT_EQ(FontCache::Instance().Get(file, 30, false, false), nullptr);
    EXPECT_EQ(runner.Log().Count(LogLevel::Error, c.fileName), 1);
}

INSTANTIATE_TEST_SUITE_P(Findings, FontCheckTest,
                         ::testing::Values(BadFont{"garbage_ttf", "garbage.ttf", std::string(4000, '\x5A')},
                                           BadFont{"empty_ttf", "empty.ttf", ""},
                                           BadFont{"text_named_otf", "notes.otf", "these are not glyphs\n"},
                                           BadFont{"truetype_tag_then_garbage", "tagged.ttf",
                                                   std::string("\x00\x01\x00\x00\x00\x0C", 6) + std::string(200, '\x01')}));

TEST(FontCheck, TheDefaultFontPasses) { EXPECT_NO_THROW(FontCache::Instance().Check(FontCache::DEFAULT_FONT_FILE)); }

}  // namespace
}  // namespace engine
