/*
 * Appends each accepted event to a file as one JSON line. The file is opened at the first event
 * and kept open, and every opening first cuts off an unfinished last line. A failure to open,
 * repair or write goes through Fail, which drops the handle, so the next event opens and repairs
 * the file anew.
 */
#include "engine/platform/FileAnalytics.h"

#include <algorithm>
#include <string_view>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

#include <fcntl.h>

#include "engine/base/Log.h"
#include "engine/platform/Json.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

std::string UtcTimestamp(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    // floor rounds down before 1970 too, where a plain cast would round towards zero and disagree
    // with the seconds below.
    const auto milliseconds = floor<std::chrono::milliseconds>(now).time_since_epoch().count();
    const std::time_t seconds = static_cast<std::time_t>(floor<std::chrono::seconds>(now).time_since_epoch().count());
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];  // room for any int the fields could hold, which keeps the format check quiet
    // tm_year counts from 1900 and tm_mon from 0. The double remainder keeps milliseconds within 0
    // to 999: -1 gives 999.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(((milliseconds % 1000) + 1000) % 1000));
    return text;
}

// The float's shortest decimal form read back as a double, so 0.1f is written as 0.1 and not as
// 0.10000000149011612.
double ShortestDouble(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double result = value;
    // to_chars writes no terminating zero, so the end of the digits comes from written.ptr.
    std::from_chars(text, written.ptr, result);
    return result;
}

Json ToJson(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& item) -> Json {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, float>) {
                return ShortestDouble(item);
            } else {
                return item;
            }
        },
        value);
}

}  // namespace

FileAnalytics::FileAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

AnalyticsResult FileAnalytics::Fail(const std::string& what) {
    // The caller has already copied the error text into the message, as replacing out_ discards
    // the old handle.
    out_ = PosixFile();
    if (!warned_) {
        warned_ = true;
        Log::Warning("Analytics events are not recorded: " + what + ". Events are dropped until it works.");
    }
    return AnalyticsResult::NotInitialized;
}

// Searches backwards for the last newline in blocks of up to 4096 bytes, and truncates after it. A
// 10000-byte file is read from 5904, then 1808, then 0; with no newline at all, everything is cut.
bool FileAnalytics::CutPartialLine() {
    off_t size = 0;
    if (!out_.Size(size)) return false;
    off_t keep = size;
    char buffer[4096];
    while (keep > 0) {
        const off_t start = std::max<off_t>(0, keep - static_cast<off_t>(sizeof buffer));
        std::size_t got = 0;
        if (!out_.ReadAt(start, buffer, static_cast<std::size_t>(keep - start), got)) return false;
        const std::string_view read(buffer, got);
        const std::size_t newline = read.rfind('\n');
        if (newline != std::string_view::npos) {
            // The 1 keeps the newline itself, so a file that already ends in one gives keep ==
            // size and is left alone.
            keep = start + static_cast<off_t>(newline) + 1;
            break;
        }
        keep = start;
    }
    if (keep == size) return true;
    if (!out_.Truncate(keep)) return false;
    Log::Warning("The analytics file " + file_.string() + " ended in " + std::to_string(size - keep) +
                 " bytes of an event whose write did not finish (the program was stopped or the disk was full); "
                 "they were cut off so every line is a whole event.");
    return true;
}

AnalyticsResult FileAnalytics::CustomEvent(const std::string& name, const AnalyticsParameters& parameters) {
    // Checked before the file is touched, so a rejected event neither creates nor opens it.
    if (const AnalyticsResult check = CheckEvent(name, parameters); check != AnalyticsResult::Ok) return check;

    Json line;
    line["time"] = UtcTimestamp(std::chrono::system_clock::now());
    line["name"] = name;
    line["parameters"] = Json::object();
    for (const auto& [key, value] : parameters) line["parameters"][key] = ToJson(value);
    // dump escapes newlines inside strings, so the only raw newline is the one added here;
    // CutPartialLine relies on that to find where an event ends.
    const std::string text = line.dump() + "\n";

    if (!out_.IsOpen()) {
        // Opened for reading as well, because CutPartialLine reads the end back; O_APPEND puts
        // each write at the current end of the file.
        out_ = PosixFile::Open(file_, O_RDWR | O_APPEND | O_CREAT, 0644);
        if (!out_.IsOpen()) return Fail("the file " + file_.string() + " cannot be opened (" + out_.ErrorText() + ")");
        if (!CutPartialLine()) {
            return Fail("the partial last line of " + file_.string() + " cannot be cut off (" + out_.ErrorText() + ")");
        }
    }
    // A write that stops halfway may leave part of a line; Fail drops the handle, so the next
    // event reopens the file and cuts that part off.
    if (!out_.AppendWhole(text)) return Fail("the file " + file_.string() + " cannot be written (" + out_.ErrorText() + ")");
    return AnalyticsResult::Ok;
}

}  // namespace engine
