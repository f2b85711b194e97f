#pragma once
// Where the game sends its research events: a name and named parameters. Backends are the JSON-lines
// file on desktop and the in-memory capture in tests; each returns what it did with the event and
// never throws for bad data.
#include <map>
#include <string>
#include <variant>

#include "engine/platform/AnalyticsResult.h"

namespace engine {

// Floats take an f literal (1.5f): a double converts to none of the kinds.
using AnalyticsValue = std::variant<std::string, int, float, bool>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

class Analytics {
public:
    virtual ~Analytics() = default;

    virtual AnalyticsResult CustomEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;

    // The check every backend applies before it accepts an event: InvalidData for an empty name,
    // text that is not UTF-8 or a float that is not finite; Ok otherwise.
    static AnalyticsResult CheckEvent(const std::string& name, const AnalyticsParameters& parameters);
};

}  // namespace engine
