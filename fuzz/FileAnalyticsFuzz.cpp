// Feeds arbitrary bytes to the analytics file as what it already held, then sends events to it.
// Sending must never crash; the whole lines that were there stay as they were, a partial last line
// (a write cut short) is dropped, a valid event is appended as one JSON line of its own data, and
// one whose text is not UTF-8 is refused and writes nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileAnalytics.h"
#include "engine/platform/Json.h"
#include "engine/platform/Utf8.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Whether text, past the bytes the file held before, is the one JSON line of the event sent.
bool AppendedIsEvent(const std::string& before, const std::string& after, const std::string& name,
                     const nlohmann::json& parameters) {
    if (after.size() <= before.size() || after.compare(0, before.size(), before) != 0) return false;
    const std::string appended = after.substr(before.size());
    if (appended.back() != '\n' || appended.find('\n') != appended.size() - 1) return false;
    const nlohmann::json event = nlohmann::json::parse(appended, nullptr, false);
    return event.is_object() && event.size() == 3 && event.value("time", nlohmann::json()).is_string() &&
           event.value("name", nlohmann::json()) == name && event.value("parameters", nlohmann::json()) == parameters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1024 * 1024) return 0;
    static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const fs::path file = ScratchFolder::Path("analytics") / "events.jsonl";
    const std::string held(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(held.data(), static_cast<std::streamsize>(held.size()));

    engine::FileAnalytics analytics(file);
    const engine::AnalyticsParameters first = {{"count", 7}, {"done", true}, {"ratio", 0.1f}, {"text", std::string("Ama")}};
    FuzzCheck(analytics.CustomEvent("fuzz_event", first) == engine::AnalyticsResult::Ok, "a valid event is recorded");
    const std::string afterFirst = ReadAll(file);
    // Everything up to the last newline is whole lines; past it is a write that was cut short.
    const std::string wholeLines = held.substr(0, held.rfind('\n') + 1);
    FuzzCheck(AppendedIsEvent(wholeLines, afterFirst, "fuzz_event", {{"count", 7}, {"done", true}, {"ratio", 0.1}, {"text", "Ama"}}),
              "the file keeps its whole lines, drops a partial last one and gains the event as one JSON line");

    // The input's tail as a text parameter: recorded when it is UTF-8, refused without a write when not.
    const std::string tail = held.substr(held.size() - std::min<std::size_t>(held.size(), 24));
    const engine::AnalyticsResult second = analytics.CustomEvent("fuzz_tail", {{"tail", tail}});
    const std::string afterSecond = ReadAll(file);
    if (engine::Utf8::IsValid(tail)) {
        FuzzCheck(second == engine::AnalyticsResult::Ok, "an event with UTF-8 text is recorded");
        FuzzCheck(AppendedIsEvent(afterFirst, afterSecond, "fuzz_tail", {{"tail", tail}}),
                  "a second event is appended as its own JSON line");
    } else {
        FuzzCheck(second == engine::AnalyticsResult::InvalidData, "an event with text that is not UTF-8 is refused");
        FuzzCheck(afterSecond == afterFirst, "a refused event writes nothing");
    }
    return 0;
}
