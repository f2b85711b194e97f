/*
 * Checks the frame pacing rules as a table: each row gives a state and the wait, step and draw
 * expected for it. The rows set the rules against each other, such as recent input against ambient
 * motion, or a due routine against a screen already at full rate.
 */
#include "engine/host/FramePacer.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

// As a time since input, infinity is past every threshold, so such a row has had no input to keep
// it active.
constexpr double NEVER = std::numeric_limits<double>::infinity();
constexpr double FRAME = FramePacer::FRAME_SECONDS;
constexpr double STILL = FramePacer::STILL_WAKE_SECONDS;

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct PaceCase {
    const char* name;
    FramePacer::State state;
    double wait;
    bool step;
    bool draw;
};

class FramePacerTable : public testing::TestWithParam<PaceCase> {};

TEST_P(FramePacerTable, WaitsStepsAndDrawsAsTheStateAsks) {
    const PaceCase& c = GetParam();
    // Both calls get the same state, so Decide judges the times as they stand and not as they will
    // be after the wait. A still screen 0.1 s after its last draw waits STILL - 0.1 and is not
    // drawn; at STILL it waits 0 and is.
    EXPECT_NEAR(FramePacer::WaitSeconds(c.state), c.wait, 1e-9);
    const FramePacer::Frame frame = FramePacer::Decide(c.state);
    EXPECT_EQ(frame.step, c.step);
    EXPECT_EQ(frame.draw, c.draw);
}

// State fields: headless, focused, moving, ambient, sinceFrame, sinceInput, sinceDraw, untilDue.
INSTANTIATE_TEST_SUITE_P(
    Cases, FramePacerTable,
    testing::Values(
        PaceCase{"HeadlessNeverWaitsNorDraws", {true, true, true, false, 0.5, 0, 0}, 0, true, false},
        PaceCase{"JustAfterInputWaitsOutTheFrame", {false, true, false, false, 0.004, 0.1, 0.004}, FRAME - 0.004, true, true},
        PaceCase{"ALateFrameDoesNotWait", {false, true, false, false, 0.05, 0.1, 0.05}, 0, true, true},
        PaceCase{"MovingKeepsFullRateWithoutInput", {false, true, true, false, 0, NEVER, 0.01}, FRAME, true, true},
        PaceCase{"InputTwoSecondsAgoIsStill", {false, true, false, false, 0, FramePacer::ACTIVE_SECONDS, 0.1},
                 FramePacer::STILL_WAKE_SECONDS, true, false},
        PaceCase{"StillRedrawsOnItsWake", {false, true, false, false, STILL, NEVER, STILL}, 0, true, true},
        PaceCase{"StillWaitsOnlyWhatIsLeftOfItsWake", {false, true, false, false, 0.1, NEVER, 0.1}, STILL - 0.1, true, false},
        PaceCase{"StillWakesWhenARoutinesClockRunsOut", {false, true, false, false, 0, NEVER, 0, 0.1}, 0.1, true, false},
        PaceCase{"ADueRoutineDoesNotSpeedUpAnActiveScreen", {false, true, true, false, 0, 0, 0, 0}, FRAME, true, true},
        PaceCase{"AmbientMotionAloneIsDrawnTwentyTimesASecond", {false, true, false, true, 0.01, NEVER, 0.01},
                 FramePacer::AMBIENT_FRAME_SECONDS - 0.01, true, true},
        PaceCase{"InputOutrunsAmbientMotion", {false, true, false, true, 0, 0.5, 0}, FRAME, true, true},
        PaceCase{"UnfocusedIsPausedAndLooksFourTimesASecond", {false, false, true, false, 0.1, 0, 0},
                 FramePacer::UNFOCUSED_WAKE_SECONDS - 0.1, false, false}),
    [](const testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
