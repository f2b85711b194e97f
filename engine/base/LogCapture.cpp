/*
 * Registers itself as a log sink for its lifetime and copies each line, since the message is only
 * a view.
 */
#include "engine/base/LogCapture.h"

namespace engine {

LogCapture::LogCapture() { Log::AddSink(this); }
LogCapture::~LogCapture() { Log::RemoveSink(this); }

void LogCapture::Write(LogLevel level, std::string_view message) {
    lines_.push_back({level, std::string(message)});
}

// An empty fragment is found in every text, so it counts all lines at the level.
int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    int count = 0;
    for (const LogLine& line : lines_) {
        if (line.level == level && line.message.find(fragment) != std::string::npos) ++count;
    }
    return count;
}

}  // namespace engine
