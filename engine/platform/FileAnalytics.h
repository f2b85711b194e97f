#pragma once
// Analytics kept on this machine: one JSON line per event appended to a file,
// {"time": "2024-05-01T09:30:00.250Z", "name": ..., "parameters": {...}}, time in UTC with
// milliseconds. Each line reaches the OS as one append when the event is sent; the file is opened on
// the first event. A file that cannot be opened or written gives NotInitialized and one warning per
// instance; each later event tries again.
#include <filesystem>

#include "engine/platform/Analytics.h"
#include "engine/platform/PosixFile.h"

namespace engine {

class FileAnalytics : public Analytics {
public:
    explicit FileAnalytics(std::filesystem::path file);

    AnalyticsResult CustomEvent(const std::string& name, const AnalyticsParameters& parameters) override;

    const std::filesystem::path& FilePath() const { return file_; }

private:
    AnalyticsResult Fail(const std::string& what);

    std::filesystem::path file_;
    PosixFile out_;
    bool warned_ = false;
};

}  // namespace engine
