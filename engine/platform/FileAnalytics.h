#pragma once
// Analytics kept on this machine: one JSON line per event appended to a file,
// {"time": "2024-05-01T09:30:00.250Z", "name": ..., "parameters": {...}}, time in UTC with
// milliseconds. Every line in the file is one whole event:
// - each line reaches the OS as one append when the event is sent; a write the OS takes only partly
//   (a full disk, a file size limit) is cut back off and the event gives NotInitialized;
// - opening the file (at the first event, and again after a failure) cuts off a partial last line
//   left by a run stopped mid-write, with one warning: it holds no whole event, since every event is
//   written together with its newline.
// A file that cannot be opened or written gives NotInitialized and one warning per instance; each
// later event tries again. One process appends to a given file at a time.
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
    // Cuts the open file back to its last newline; false (the file's error set) when it cannot.
    bool CutPartialLine();

    std::filesystem::path file_;
    PosixFile out_;
    bool warned_ = false;
};

}  // namespace engine
