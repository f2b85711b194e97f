/*
 * Checks that Guid makes random version 4 identifiers, reads them from several text forms and
 * prints them in one lower-case form. New ids must not depend on the game's seeded Random, so that
 * replaying a seed does not repeat them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <unordered_set>

#include "engine/math/Guid.h"
#include "engine/math/Random.h"

namespace engine {
namespace {

TEST(GuidTest, NewGuidIsLowercaseVersion4) {
    // The third group starts with the version digit 4. The fourth starts with 8, 9, a or b,
    // because its top two bits are fixed at 10.
    const std::regex format("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    for (int i = 0; i < 200; ++i) {
        const std::string text = Guid::NewGuid().ToString();
        ASSERT_TRUE(std::regex_match(text, format)) << text;
    }
}

TEST(GuidTest, NewGuidsAreUnique) {
    std::unordered_set<Guid> ids;
    // insert reports false in second when an equal id is already in the set.
    for (int i = 0; i < 5000; ++i) ASSERT_TRUE(ids.insert(Guid::NewGuid()).second);
}

TEST(GuidTest, NewGuidIgnoresTheGameSeed) {
    Random::InitState(1);
    const Guid first = Guid::NewGuid();
    // If ids were drawn from Random, the same seed would now give the first id again.
    Random::InitState(1);
    EXPECT_NE(Guid::NewGuid(), first);
}

TEST(GuidTest, ParseRoundTripsAndRejectsMalformedText) {
    const Guid guid = Guid::NewGuid();
    EXPECT_EQ(Guid::Parse(guid.ToString()), guid);

    const std::string canonical = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
    struct Case { std::string text; bool valid; };
    // Upper case, a pair of braces and text with no hyphens are accepted. A hyphen in the wrong
    // place, a brace without its partner, a wrong separator or a digit too few or too many is not.
    const Case cases[] = {
        {canonical, true},
        {"3F2504E0-4F89-41D3-9A0C-0305E82C3301", true},
        {"{3f2504e0-4f89-41d3-9a0c-0305e82c3301}", true},
        {"3f2504e04f8941d39a0c0305e82c3301", true},
        {"", false},
        {"3f2504e0-4f89-41d3-9a0c-0305e82c330", false},
        {"3f2504e0-4f89-41d3-9a0c-0305e82c33011", false},
        {"3f2504e0-4f89-41d3-9a0c-0305e82c330g", false},
        {"3f2504e04-f89-41d3-9a0c-0305e82c3301", false},
        {"{3f2504e0-4f89-41d3-9a0c-0305e82c3301", false},
        {"3f2504e0+4f89-41d3-9a0c-0305e82c3301", false},
    };
    for (const Case& c : cases) {
        const std::optional<Guid> parsed = Guid::Parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
        if (parsed) {
            // Every accepted form prints as the same canonical text.
            EXPECT_EQ(parsed->ToString(), canonical) << c.text;
        }
    }
}

TEST(GuidTest, DefaultIsEmpty) {
    EXPECT_TRUE(Guid().IsEmpty());
    EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
    // A new id cannot be all zero, as its version digit is 4.
    EXPECT_FALSE(Guid::NewGuid().IsEmpty());
    EXPECT_EQ(Guid::Parse("00000000-0000-0000-0000-000000000000"), Guid());
}

}  // namespace
}  // namespace engine
