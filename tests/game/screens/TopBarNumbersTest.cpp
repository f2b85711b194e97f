// The top bar's numbers: each value's number stands beside its icon from the start and takes the
// stored value (0..100) when the icon takes its new fill, 2.1 s after a change.
#include <gtest/gtest.h>

#include "tests/game/screens/TopBarRig.h"

namespace topbartest {
namespace {

TEST_F(TopBarTest, EachNumberShowsItsValueFromTheStart) {
    SetQuietly(GameValueType::Family, 40);
    Build();
    EXPECT_EQ(Number(GameValueType::Friends), "50");
    EXPECT_EQ(Number(GameValueType::Family), "40");
    EXPECT_EQ(Number(GameValueType::Education), "50");
}

// The number is the stored value, also where the event carries a requested value beyond the bounds
// or a bound already reached keeps the value; only the changed value's number moves.
TEST_F(TopBarTest, TheNumberFollowsTheValueWithItsFill) {
    struct Case {
        GameValueType type;
        int from;
        int change;
        std::string shown;
    };
    const Case cases[] = {
        {GameValueType::Family, 50, -10, "40"},   {GameValueType::Friends, 40, 15, "55"},
        {GameValueType::Education, 97, 5, "100"}, {GameValueType::Family, 5, -10, "0"},
        {GameValueType::Education, 100, -20, "100"},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.type) + " " + std::to_string(c.from) + " " + std::to_string(c.change));
        GameManager::GetValue(c.type).Restore(c.from);
        bar->ShowCurrentValues();
        const std::string others[] = {Number(GameValueType::Friends), Number(GameValueType::Family), Number(GameValueType::Education)};
        EXPECT_EQ(Number(c.type), std::to_string(c.from));
        GameManager::UpdateGameValue(c.change, c.type);
        runner.RunFor(2.0);
        EXPECT_EQ(Number(c.type), std::to_string(c.from)) << "not before the fill";
        runner.RunFor(0.2);
        EXPECT_EQ(Number(c.type), c.shown);
        const GameValueType types[] = {GameValueType::Friends, GameValueType::Family, GameValueType::Education};
        for (int i = 0; i < 3; ++i) {
            if (types[i] != c.type) {
                EXPECT_EQ(Number(types[i]), others[i]);
            }
        }
    }
}

}  // namespace
}  // namespace topbartest
