#pragma once
// The game's log: plain-text lines that may carry rich-text tags (<b>, <i>), at three levels.
// Lines go to every registered sink in the order the sinks were added; the stderr sink is on by
// default and can be switched off (tests that capture keep their output quiet).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Sinks are not owned; a sink removes itself before it is destroyed.
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    static void SetStderrEnabled(bool enabled);
    static bool StderrEnabled();
};

}  // namespace engine
