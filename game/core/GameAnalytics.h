#pragma once
// Sends the game's analytics custom events through the platform and logs each send as
// "(Analytics) <name>: <i><result></i>". Without a platform the result is NotInitialized and the
// game goes on; it never reacts to the result.
#include <string>

#include "engine/platform/Analytics.h"
#include "engine/platform/AnalyticsResult.h"

namespace Crossway {

class GameAnalytics {
public:
    static engine::AnalyticsResult Send(const std::string& name, const engine::AnalyticsParameters& parameters);
};

}  // namespace Crossway
