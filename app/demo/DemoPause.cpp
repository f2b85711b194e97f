/*
 * Runs one routine from Start that waits in game time, stops the game clock, waits in real time
 * and starts the clock again.
 */
#include "app/demo/DemoPause.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Time.h"

void DemoPause::Start() { StartRoutine(PauseOnce()); }

engine::Routine DemoPause::PauseOnce() {
    co_await engine::WaitForSeconds(after_);
    char line[160];
    std::snprintf(line, sizeof line, "<b>Paused</b> at game time %.2f s for %.1f real seconds", engine::Time::GameTime(), pause_);
    engine::Log::Info(line);
    engine::Time::SetTimeScale(0);
    // With the scale at 0 a wait in game time would not end.
    co_await engine::WaitForSecondsRealtime(pause_);
    engine::Time::SetTimeScale(1);
    std::snprintf(line, sizeof line, "<b>Resumed</b> at game time %.2f s, real time %.2f s", engine::Time::GameTime(),
                  engine::Time::UnscaledTime());
    engine::Log::Info(line);
}
