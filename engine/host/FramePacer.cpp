/*
 * Decides the wait and the step and draw flags from the loop's timings, with headless overriding
 * focus and focus overriding activity.
 */
#include "engine/host/FramePacer.h"

#include <algorithm>

namespace engine {

double FramePacer::WaitSeconds(const State& state) {
    if (state.headless) return 0;
    if (!state.focused) return std::max(0.0, UNFOCUSED_WAKE_SECONDS - state.sinceFrame);
    if (Active(state)) return std::max(0.0, FRAME_SECONDS - state.sinceFrame);
    const double period = state.ambient ? AMBIENT_FRAME_SECONDS : STILL_WAKE_SECONDS;
    // On a still screen 0.1 s after the last frame, with a routine due in 0.05 s, this gives
    // min(0.15, 0.05) = 0.05. An overdue frame gives 0.
    return std::max(0.0, std::min(period - state.sinceFrame, state.untilDue));
}

FramePacer::Frame FramePacer::Decide(const State& state) {
    if (state.headless) return {true, false};
    if (!state.focused) return {false, false};
    return {true, Active(state) || state.ambient || state.sinceDraw >= STILL_WAKE_SECONDS};
}

}  // namespace engine
