#include "engine/host/FramePacer.h"

#include <algorithm>

namespace engine {

double FramePacer::WaitSeconds(const State& state) {
    if (state.headless) return 0;
    const double period = !state.focused ? UNFOCUSED_WAKE_SECONDS : Active(state) ? FRAME_SECONDS : STILL_WAKE_SECONDS;
    return std::max(0.0, period - state.sinceFrame);
}

FramePacer::Frame FramePacer::Decide(const State& state) {
    if (state.headless) return {true, false};
    if (!state.focused) return {false, false};
    return {true, Active(state) || state.sinceDraw >= STILL_WAKE_SECONDS};
}

}  // namespace engine
