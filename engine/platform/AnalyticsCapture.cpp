/*
 * Keeps sent events in a vector and answers queries by counting names in it or taking its back.
 */
#include "engine/platform/AnalyticsCapture.h"

#include <algorithm>

#include "engine/base/Errors.h"

namespace engine {

AnalyticsResult AnalyticsCapture::CustomEvent(const std::string& name, const AnalyticsParameters& parameters) {
    // Stored before the check, so a rejected event also shows in Count and Last.
    events_.push_back({name, parameters});
    const AnalyticsResult check = CheckEvent(name, parameters);
    return check == AnalyticsResult::Ok ? result_ : check;
}

int AnalyticsCapture::Count(std::string_view name) const {
    return static_cast<int>(
        std::count_if(events_.begin(), events_.end(), [&](const AnalyticsEvent& event) { return event.name == name; }));
}

const AnalyticsEvent& AnalyticsCapture::Last() const {
    if (events_.empty()) throw InvalidOperationError("no analytics event has been sent, so there is no last one");
    // The reference points into the vector: a later CustomEvent or Clear can leave it dangling.
    return events_.back();
}

}  // namespace engine
