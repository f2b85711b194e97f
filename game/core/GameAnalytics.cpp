/*
 * Passes a named event to the current platform's analytics, then logs and returns the outcome.
 */
#include "game/core/GameAnalytics.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

namespace Crossway {

engine::AnalyticsResult GameAnalytics::Send(const std::string& name, const engine::AnalyticsParameters& parameters) {
    // Current is called only once HasCurrent confirms a platform, so a run without one still gets
    // a result to log.
    const engine::AnalyticsResult result = engine::Platform::HasCurrent()
                                               ? engine::Platform::Current().GetAnalytics().CustomEvent(name, parameters)
                                               : engine::AnalyticsResult::NotInitialized;
    engine::Log::Info("(Analytics) " + name + ": <i>" + engine::AnalyticsResultName(result) + "</i>");
    return result;
}

}  // namespace Crossway
