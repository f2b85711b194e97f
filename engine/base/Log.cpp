/*
 * Sends each line to stderr, if enabled, and then to the registered sinks in order. All calls
 * share one state object, created on first use.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
    std::vector<LogSink*> sinks;
    bool stderrEnabled = true;
};

LogState& State() {
    // A local static, so logging works even from another file's static initialisers.
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    if (state.stderrEnabled) {
        // The length is passed along because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
    }
    // A sink may remove itself while it writes; walk a copy.
    const std::vector<LogSink*> sinks = state.sinks;
    for (LogSink* sink : sinks) sink->Write(level, message);
}

void Log::AddSink(LogSink* sink) { State().sinks.push_back(sink); }

// Removes every entry of the sink, so one added twice is gone after one call; an unknown sink
// changes nothing.
void Log::RemoveSink(LogSink* sink) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }
bool Log::StderrEnabled() { return State().stderrEnabled; }

}  // namespace engine
