/*
 * Answers clock queries by reading the current world's TimeState on each call, so nothing is
 * cached here and a call with no world throws InvalidOperationError. GameTime and DeltaTime switch
 * to the fixed clock while a fixed step runs.
 */
#include "engine/core/Time.h"

#include <cmath>
#include <string>

#include "engine/base/Errors.h"
#include "engine/core/World.h"

namespace engine {
namespace {
TimeState& Now() { return World::Current().GetTime(); }
}  // namespace

double Time::GameTime() {
    const TimeState& t = Now();
    return t.inFixedStep ? t.fixedTime : t.gameTime;
}
float Time::DeltaTime() {
    const TimeState& t = Now();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
double Time::UnscaledTime() { return Now().unscaledTime; }
float Time::UnscaledDeltaTime() { return Now().unscaledDeltaTime; }
double Time::FixedTime() { return Now().fixedTime; }
float Time::FixedDeltaTime() { return Now().fixedDeltaTime; }
float Time::MaximumDeltaTime() { return Now().maximumDeltaTime; }
float Time::TimeScale() { return Now().timeScale; }
long long Time::FrameCount() { return Now().frameCount; }

void Time::SetTimeScale(float scale) {
    // The finite test is needed beside the range test: NaN < 0 is false, so NaN would pass the
    // second one.
    if (!std::isfinite(scale) || scale < 0) {
        throw ArgumentError("the time scale must be a number of 0 or more, not " + std::to_string(scale));
    }
    Now().timeScale = scale;
}

}  // namespace engine
