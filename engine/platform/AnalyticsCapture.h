#pragma once
// Analytics for tests and the headless harness: keeps every event sent to it, in order, in memory.
// Applies the same event check as the real backends, so bad data gives InvalidData here too.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Analytics.h"

namespace engine {

struct AnalyticsEvent {
    std::string name;
    AnalyticsParameters parameters;
};

class AnalyticsCapture : public Analytics {
public:
    // Records the event, also when it is rejected, and returns InvalidData for a rejected one and the
    // set result (Ok unless changed) otherwise.
    AnalyticsResult CustomEvent(const std::string& name, const AnalyticsParameters& parameters) override;

    // What accepted events return from now on, e.g. AnalyticsDisabled to test how the game copes.
    void SetResult(AnalyticsResult result) { result_ = result; }

    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    int Count(std::string_view name) const;
    // The latest event; throws InvalidOperationError when none was sent.
    const AnalyticsEvent& Last() const;
    void Clear() { events_.clear(); }

private:
    std::vector<AnalyticsEvent> events_;
    AnalyticsResult result_ = AnalyticsResult::Ok;
};

}  // namespace engine
