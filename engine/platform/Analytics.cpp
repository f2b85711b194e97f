/*
 * Stops at the first bad piece of an event, taking the name before the parameters; int and bool
 * values pass without a look, as neither has an invalid form.
 */
#include "engine/platform/Analytics.h"

#include <cmath>

#include "engine/platform/Utf8.h"

namespace engine {

AnalyticsResult Analytics::CheckEvent(const std::string& name, const AnalyticsParameters& parameters) {
    if (name.empty() || !Utf8::IsValid(name)) return AnalyticsResult::InvalidData;
    for (const auto& [key, value] : parameters) {
        if (!Utf8::IsValid(key)) return AnalyticsResult::InvalidData;
        if (const auto* text = std::get_if<std::string>(&value); text && !Utf8::IsValid(*text)) {
            return AnalyticsResult::InvalidData;
        }
        // JSON has no number for NaN or infinity, so such a float could not be written out.
        if (const auto* number = std::get_if<float>(&value); number && !std::isfinite(*number)) {
            return AnalyticsResult::InvalidData;
        }
    }
    return AnalyticsResult::Ok;
}

}  // namespace engine
