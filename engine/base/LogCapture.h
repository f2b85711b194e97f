#pragma once
// Records every log line written while it lives, for tests and the headless harness.
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

struct LogLine {
    LogLevel level;
    std::string message;
};

class LogCapture : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view message) override;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // Lines at the level whose text contains the fragment.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    bool Contains(LogLevel level, std::string_view fragment) const { return Count(level, fragment) > 0; }
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
};

}  // namespace engine
