/*
 * Maps each result to a string literal, so callers may keep the pointer and must not free it.
 */
#include "engine/platform/AnalyticsResult.h"

namespace engine {

const char* AnalyticsResultName(AnalyticsResult result) {
    switch (result) {
        case AnalyticsResult::Ok: return "Ok";
        case AnalyticsResult::NotInitialized: return "NotInitialized";
        case AnalyticsResult::AnalyticsDisabled: return "AnalyticsDisabled";
        case AnalyticsResult::TooManyItems: return "TooManyItems";
        case AnalyticsResult::SizeLimitReached: return "SizeLimitReached";
        case AnalyticsResult::TooManyRequests: return "TooManyRequests";
        case AnalyticsResult::InvalidData: return "InvalidData";
        case AnalyticsResult::UnsupportedPlatform: return "UnsupportedPlatform";
    }
    // Without a default case in the switch, a compiler can warn when a new enumerator has no name
    // here.
    return "Unknown";
}

}  // namespace engine
