#include <cmath>

#include "engine/core/Time.h"
#include "game/anim/UiPosition.h"
#include "tests/game/screens/TopBarRig.h"

namespace topbartest {
namespace {

using engine::Vector3;

float Scale(const GameValueChangeNotify& popup) { return popup.GetTransform().LocalScale().x; }
Vector3 Position(const engine::Transform& transform) { return UiPosition::World(transform); }
float Distance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

class NotifyTest : public TopBarTest {
protected:
    engine::Image& PopupImage() const { return *Find("TopBar/Popup").GetComponent<engine::Image>(); }
};

// One change: it pops at once in the change's tint, holds at its start, then flies to the value's
// icon shrinking as it goes (scale and position agree on the flight's progress), and vanishes.
TEST_F(NotifyTest, OneChangePopsHoldsFliesAndVanishes) {
    Build();
    const Vector3 start = Position(popup->GetTransform());
    const Vector3 target = Position(Root(GameValueType::Family));
    EXPECT_FLOAT_EQ(Scale(*popup), 0.0f) << "rests at scale zero";

    GameManager::UpdateGameValue(-5, GameValueType::Family);
    runner.RunFor(0.3);
    EXPECT_NEAR(Scale(*popup), 0.5f, 0.04f) << "halfway through the pop (it starts at the end of the change's frame)";
    EXPECT_EQ(PopupImage().Color(), engine::Color(1, 0, 0, 1));
    runner.RunFor(1.5);
    EXPECT_FLOAT_EQ(Scale(*popup), 1.0f) << "holding";
    EXPECT_LT(Distance(Position(popup->GetTransform()), start), 0.01f);

    runner.RunFor(1.2);  // 3.0 s: into the flight
    const float t = (1.0f - Scale(*popup)) / 0.6f;
    ASSERT_GT(t, 0.2f);
    ASSERT_LT(t, 0.8f);
    const Vector3 expected = Vector3::LerpUnclamped(start, target, t);
    EXPECT_LT(Distance(Position(popup->GetTransform()), expected), 0.05f);

    runner.RunFor(0.5);
    EXPECT_FLOAT_EQ(Scale(*popup), 0.0f);
    EXPECT_LT(Distance(Position(popup->GetTransform()), target), Distance(start, target) * 0.05f);
}

// The tint is the fall colour only for a fall; each value flies to its own icon.
TEST_F(NotifyTest, EachChangeGetsItsTintAndTarget) {
    struct Case {
        GameValueType type;
        int change;
        engine::Color tint;
    };
    const Case cases[] = {{GameValueType::Friends, 5, {0, 1, 0, 1}},
                          {GameValueType::Family, -5, {1, 0, 0, 1}},
                          {GameValueType::Education, 1, {0, 1, 0, 1}}};
    Build();
    const Vector3 start = Position(popup->GetTransform());
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.type));
        GameManager::UpdateGameValue(c.change, c.type);
        runner.RunFor(0.1);
        EXPECT_EQ(PopupImage().Color(), c.tint);
        runner.RunFor(2.9);  // into the flight: scale and position agree on its progress
        const float t = (1.0f - Scale(*popup)) / 0.6f;
        ASSERT_GT(t, 0.2f);
        const Vector3 expected = Vector3::LerpUnclamped(start, Position(Root(c.type)), t);
        EXPECT_LT(Distance(Position(popup->GetTransform()), expected), 0.5f);
        runner.RunFor(0.6);
        EXPECT_FLOAT_EQ(Scale(*popup), 0.0f);
    }
}

// One answer moving two values: both popups show at once, side by side about the start and apart
// by the spacing, each with its own tint, and each reaches its own icon. A change that comes while
// they show waits for them.
TEST_F(NotifyTest, SimultaneousChangesShowTogetherSideBySide) {
    Build();
    const Vector3 start = Position(popup->GetTransform());
    EXPECT_FALSE(GameValueChangeNotify::AnyShowing());
    GameManager::UpdateGameValue(-5, GameValueType::Family);
    GameManager::UpdateGameValue(5, GameValueType::Friends);
    EXPECT_TRUE(GameValueChangeNotify::AnyShowing());
    runner.RunFor(1.0);
    engine::SceneObject& second = Find("TopBar/Popup 2");
    EXPECT_EQ(PopupImage().Color(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(second.GetComponent<engine::Image>()->Color(), engine::Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(Scale(*popup), 1.0f);
    EXPECT_FLOAT_EQ(second.GetTransform().LocalScale().x, 1.0f);
    const Vector3 first = Position(popup->GetTransform());
    const Vector3 other = Position(second.GetTransform());
    EXPECT_NEAR(other.x - first.x, 180.0f, 0.5f) << "the fixture's spacing, in canvas units (one a pixel)";
    EXPECT_NEAR((first.x + other.x) / 2, start.x, 0.5f) << "centred on the popup's own place";
    EXPECT_NEAR(first.y, start.y, 0.5f);

    GameManager::UpdateGameValue(5, GameValueType::Education);
    EXPECT_EQ(popup->QueuedChanges(), 1u) << "waits for the two showing";
    runner.RunFor(2.5);  // 3.5 s: both have flown and vanished, the third pops alone in the middle
    EXPECT_FLOAT_EQ(second.GetTransform().LocalScale().x, 0.0f);
    EXPECT_LT(Distance(Position(second.GetTransform()), Position(Root(GameValueType::Friends))), 20.0f);
    EXPECT_EQ(popup->QueuedChanges(), 0u);
    EXPECT_GT(Scale(*popup), 0.0f);
    EXPECT_LT(Distance(Position(popup->GetTransform()), start), 0.5f);
    EXPECT_TRUE(GameValueChangeNotify::AnyShowing());
    runner.RunFor(3.5);
    EXPECT_FLOAT_EQ(Scale(*popup), 0.0f);
    EXPECT_FALSE(GameValueChangeNotify::AnyShowing());
}

// The pop and the flight run on game time, the hold on real time: a pause after the pop lets the
// hold pass, and the flight starts as soon as the game goes on.
TEST_F(NotifyTest, TheHoldRunsOnRealTimeThePhasesOnGameTime) {
    Build();
    engine::Time::SetTimeScale(0);
    GameManager::UpdateGameValue(5, GameValueType::Education);
    runner.RunFor(1.0);
    EXPECT_FLOAT_EQ(Scale(*popup), 0.0f) << "the pop stands still while paused";
    engine::Time::SetTimeScale(1);
    runner.RunFor(0.7);  // popped; the hold began at about 1.6 s of real time
    EXPECT_FLOAT_EQ(Scale(*popup), 1.0f);
    engine::Time::SetTimeScale(0);
    runner.RunFor(2.5);  // the hold is over, the flight is waiting for game time
    EXPECT_FLOAT_EQ(Scale(*popup), 1.0f);
    engine::Time::SetTimeScale(1);
    runner.RunFor(0.4);
    EXPECT_NEAR(Scale(*popup), 0.7f, 0.03f) << "half the flight, right after the pause";
}

// An answer that starts a minigame: its popups are out of sight while the minigame runs, from the
// first frame, with their timing unchanged; the copies of a batch too.
TEST_F(NotifyTest, WhileAMinigameRunsThePopupsGoOnOutOfSight) {
    Build();
    GameManager::UpdateGameValue(-5, GameValueType::Family);
    GameManager::UpdateGameValue(5, GameValueType::Education);
    GameManager::MiniGameRunning = true;
    runner.Step();
    EXPECT_FALSE(PopupImage().Enabled()) << "hidden before it pops";
    runner.RunFor(1.0);
    engine::Image* copy = Find("TopBar/Popup 2").GetComponent<engine::Image>();  // the second change's picture
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->Enabled());
    EXPECT_FLOAT_EQ(Scale(*popup), 1.0f) << "its phases go on";
    EXPECT_TRUE(GameValueChangeNotify::AnyShowing());
    runner.RunFor(3.0);
    EXPECT_FALSE(GameValueChangeNotify::AnyShowing()) << "done in the time it takes when seen";

    GameManager::MiniGameRunning = false;
    runner.Step();
    EXPECT_TRUE(PopupImage().Enabled());
    EXPECT_TRUE(copy->Enabled());
    GameManager::UpdateGameValue(5, GameValueType::Friends);
    runner.RunFor(1.0);
    EXPECT_FLOAT_EQ(Scale(*popup), 1.0f);
    EXPECT_TRUE(PopupImage().Enabled()) << "after the minigame, popups show again";
}

TEST_F(NotifyTest, APopupWithoutImageNeverReacts) {
    const size_t before = GameManager::GetValue(GameValueType::Family).OnValueChange.ListenerCount();
    Build(FixtureScene(""));
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Error, "has no _image"));
    // The top bar listens; the popup does not.
    EXPECT_EQ(GameManager::GetValue(GameValueType::Family).OnValueChange.ListenerCount(), before + 1);
    GameManager::UpdateGameValue(5, GameValueType::Family);
    runner.RunFor(0.5);
    EXPECT_FLOAT_EQ(Scale(*popup), 1.0f) << "never set to zero, never animated";
}

TEST_F(NotifyTest, AMissingTargetWarnsAndStillVanishes) {
    Build(FixtureScene("Canvas/TopBar/Popup", ""));
    GameManager::UpdateGameValue(5, GameValueType::Friends);
    runner.Step();
    EXPECT_TRUE(runner.Log().Contains(engine::LogLevel::Warning, "Target set to Null"));
    const Vector3 start = Position(popup->GetTransform());
    runner.RunFor(3.0);
    EXPECT_LT(Distance(Position(popup->GetTransform()), start), 0.01f);
    runner.RunFor(0.6);
    EXPECT_FLOAT_EQ(Scale(*popup), 0.0f);
}

}  // namespace
}  // namespace topbartest
