#pragma once
// What an analytics backend did with an event. The game logs the result by its name.
namespace engine {

enum class AnalyticsResult {
    Ok,
    NotInitialized,
    AnalyticsDisabled,
    TooManyItems,
    SizeLimitReached,
    TooManyRequests,
    InvalidData,
    UnsupportedPlatform,
};

// The enumerator's name, e.g. "InvalidData"; "Unknown" for a value outside the enum.
const char* AnalyticsResultName(AnalyticsResult result);

}  // namespace engine
