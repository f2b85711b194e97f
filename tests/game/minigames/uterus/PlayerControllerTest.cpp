// The egg's controller: swipes push it against their direction, the lock after Menstruation makes
// it glide to LockPosition whatever is swiped, and the camera's zoom approaches CameraSize, which
// stays above 0.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input/InputSystem.h"
#include "tests/game/minigames/uterus/UterusRig.h"

namespace uterustest {
namespace {

bool Finite(engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

TEST(PlayerControllerTest, SwipeVelocityIsTheSwipeOverItsTimeAndNothingWithoutTime) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // The drag from (100, 300) to (300, 250) is (200, -50). Over 0.5 s that is (400, -100), and
    // the expected value has both signs turned, (-400, 100). An infinite time still counts as a
    // swipe but divides down to zero, while zero, negative and NaN times give no value.
    struct Case {
        float seconds;
        bool moves;
        engine::Vector2 expected;
    } cases[] = {
        {0.5f, true, {-400, 100}},
        {0.0f, false, {}},
        {-0.1f, false, {}},
        {nan, false, {}},
        {inf, true, {0, 0}},
    };
    for (const Case& c : cases) {
        const auto v = PlayerController::SwipeVelocity({100, 300}, {300, 250}, c.seconds);
        ASSERT_EQ(v.has_value(), c.moves) << c.seconds << " s";
        if (v) {
            EXPECT_TRUE(Finite(*v));
            EXPECT_EQ(*v, c.expected) << c.seconds << " s";
        }
    }
}

TEST(PlayerControllerTest, ASwipePushesTheEggAgainstItUntilTheLockMakesItGlideToLockPosition) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "free");
        UterusRig u;
        u.Wake();
        u.runner().Step();
        u.egg->lockedControl = locked;
        // A swipe to the right, 200 pixels in about 0.1 s.
        u.rig.input.InjectPointer({600, 360}, true);
        u.runner().Step();
        // Five moves of 40 pixels, one frame each, end at x = 800, the point where the pointer is
        // released.
        for (int i = 1; i <= 5; ++i) {
            u.rig.input.InjectPointerMove({600.0f + 40.0f * i, 360});
            u.runner().Step();
        }
        u.rig.input.InjectPointer({800, 360}, false);
        // A frame of 1/60 s may pass without a physics step of 0.02 s. Two frames span about 0.033
        // s, so at least one step applies the push before the velocity is read.
        u.runner().Step(2);
        const engine::Vector2 velocity = u.eggBody->Velocity();
        ASSERT_TRUE(Finite(velocity));
        if (!locked) {
            // About 2000 px/s * 100 over one step on 10 kg: some 400 units/s to the left.
            EXPECT_LT(velocity.x, -200.0f);
            // The pointer stays at y = 360 throughout, so the push must have no vertical part.
            EXPECT_NEAR(velocity.y, 0.0f, 1.0f);
            continue;
        }
        EXPECT_NEAR(velocity.x, 0.0f, 1.0f) << "the swipe is ignored";
        const engine::Vector2 start = u.eggBody->Position();
        u.runner().RunFor(0.5);
        const float moved = engine::Vector2::Distance(start, u.eggBody->Position());
        EXPECT_GT(moved, 40.0f);
        // Half a second at 100 units a second is 50 units. The extra 3 cover a little more than
        // one physics step of travel, which is 2 units.
        EXPECT_LE(moved, 0.5f * 100 + 3.0f) << "at most MoveForce units a second";
        // LockPosition is about 224 units from the origin, so at 100 units a second the glide
        // takes about 2.24 s. The 3.5 s run in all leave time to arrive and settle.
        u.runner().RunFor(3);
        EXPECT_EQ(u.eggBody->Position(), engine::Vector2(200, 100)) << "it rests on LockPosition";
    }
}

TEST(PlayerControllerTest, TheZoomApproachesCameraSizeByAFractionOfTheGapEachPhysicsStep) {
    UterusRig u;
    u.Wake();
    u.runner().Step();
    u.camera->SetOrthographicSize(1750);
    // Frames of 1/60 s run one physics step or none.
    const double fixedBefore = engine::Time::FixedTime();
    ASSERT_TRUE(u.runner().RunUntil([&] { return engine::Time::FixedTime() > fixedBefore; }, 0.1));
    // The expected size below holds for a single step, so the test stops here if the frame ran
    // two.
    ASSERT_NEAR(engine::Time::FixedTime() - fixedBefore, 0.02, 1e-6);
    // 1750 - (1750 - 300) / 300
    EXPECT_NEAR(u.camera->OrthographicSize(), 1745.1667f, 0.001f);
    // 20 s are 1000 physics steps. One step more or fewer shifts the size by only about 0.17 at
    // that point, well inside the tolerance of 2.
    u.runner().RunFor(20);
    // The gap shrinks by 1/300 a step: 1450 * (299/300)^1000 is about 51.5 after 1000 steps.
    EXPECT_NEAR(u.camera->OrthographicSize(), 351.5f, 2.0f);
}

TEST(PlayerControllerTest, CameraSizeStaysAboveZeroWithAWarningNamingTheEgg) {
    UterusRig u;
    // Set before Wake, so the controller meets the bad value when it starts.
    u.egg->CameraSize = 0;
    u.Wake();
    u.runner().Step();
    EXPECT_EQ(u.egg->CameraSize, 300);
    EXPECT_TRUE(u.runner().Log().Contains(engine::LogLevel::Warning, "PlayerController on 'Egg': CameraSize is 0"));

    // 300 - 300 would be 0, so the change is dropped as a whole rather than cut down to fit. The
    // later change of -100 leaves 200 and is accepted.
    u.egg->ZoomChange(-300);
    EXPECT_EQ(u.egg->CameraSize, 300) << "a change to 0 is refused";
    EXPECT_TRUE(u.runner().Log().Contains(engine::LogLevel::Warning, "would make CameraSize 0"));
    u.egg->ZoomChange(-100);
    EXPECT_EQ(u.egg->CameraSize, 200);

    // The value falls back to 300, not to the 200 that held just before.
    u.egg->CameraSize = -5;  // set by code past the guard
    u.runner().RunFor(1);
    EXPECT_EQ(u.egg->CameraSize, 300);
    EXPECT_TRUE(std::isfinite(u.camera->OrthographicSize()));
    EXPECT_GT(u.camera->OrthographicSize(), 0.0f);
    EXPECT_TRUE(u.runner().Log().Contains(engine::LogLevel::Warning, "PlayerController on 'Egg': CameraSize was set to -5"));
}

}  // namespace
}  // namespace uterustest
