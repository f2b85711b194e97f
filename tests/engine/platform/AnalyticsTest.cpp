/*
 * Checks the analytics sink that appends one JSON object per line to a file, and the in-memory
 * capture that stands in for it in tests. File tests share a fixture with a temporary folder, a
 * path inside it and a log capture; they send events, then read the file back and parse it. Both
 * sinks get the same malformed events and must give the same verdict. The remaining tests cover
 * the result names and the capture's counting, canned results and clearing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <regex>
#include <sstream>

#include "engine/base/Errors.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/AnalyticsCapture.h"
#include "engine/platform/FileAnalytics.h"
#include "engine/platform/Json.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::TempFolder;

// getline drops the newline and adds no empty entry after a final one, so "a\nb\n" and "a\nb" both
// give two lines; a missing last newline cannot be seen through this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Seconds since the epoch of "YYYY-MM-DDTHH:MM:SS.mmmZ".
double ParseUtc(const std::string& text) {
    std::tm utc{};
    // std::tm counts years from 1900 and months from 0, so 2024-05 is stored as 124 and 4.
    utc.tm_year = std::stoi(text.substr(0, 4)) - 1900;
    utc.tm_mon = std::stoi(text.substr(5, 2)) - 1;
    utc.tm_mday = std::stoi(text.substr(8, 2));
    utc.tm_hour = std::stoi(text.substr(11, 2));
    utc.tm_min = std::stoi(text.substr(14, 2));
    utc.tm_sec = std::stoi(text.substr(17, 2));
    // timegm reads the fields as UTC, where mktime would apply the machine's time zone. The three
    // digits at position 20 are milliseconds, so ".250" adds 0.25.
    return static_cast<double>(::timegm(&utc)) + std::stoi(text.substr(20, 3)) / 1000.0;
}

double Now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

class FileAnalyticsTest : public ::testing::Test {
protected:
    // The stderr switch is static state of Log, shared by every test in the process, so TearDown
    // has to turn it back on.
    void SetUp() override { Log::SetStderrEnabled(false); }
    void TearDown() override { Log::SetStderrEnabled(true); }

    TempFolder folder;
    // Initialised from folder, which must therefore stay declared above it.
    fs::path file = folder / "analytics.jsonl";
    LogCapture log;
};

TEST_F(FileAnalyticsTest, WritesOneJsonLinePerEventWithEachKindKept) {
    FileAnalytics analytics(file);
    const double before = Now();
    // One parameter of each kind. The title carries quotes, a newline and non-ASCII letters: an
    // unescaped newline would split the event and break the line count below.
    EXPECT_EQ(analytics.CustomEvent("chapter_started", {{"chapter", 3},
                                                        {"ratio", 0.1f},
                                                        {"half", 1.5f},
                                                        {"skipped", false},
                                                        {"title", "Di \"big\" rɔd\nnɛks"}}),
              AnalyticsResult::Ok);
    EXPECT_EQ(analytics.CustomEvent("quit", {}), AnalyticsResult::Ok);
    const double after = Now();

    const std::vector<std::string> lines = Lines(TempFolder::Read(file));
    ASSERT_EQ(lines.size(), 2u);
    const json first = json::parse(lines[0]);
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(lines[0].rfind(R"({"time":")", 0), 0u) << "time, name, parameters in that order: " << lines[0];
    EXPECT_EQ(first["name"], "chapter_started");
    const json& parameters = first["parameters"];
    EXPECT_EQ(parameters.size(), 5u);
    EXPECT_TRUE(parameters["chapter"].is_number_integer());
    EXPECT_EQ(parameters["chapter"], 3);
    EXPECT_TRUE(parameters["ratio"].is_number_float());
    // 0.1f widened to double would print as 0.10000000149011612. The comma in the search text ends
    // the number, so the check needs another parameter after ratio.
    EXPECT_NE(lines[0].find(R"("ratio":0.1,)"), std::string::npos) << "floats in their shortest form: " << lines[0];
    // 1.5 is exact in binary, so it compares equal as float or double; 0.1 would not, which is why
    // ratio is checked as text.
    EXPECT_EQ(parameters["half"], 1.5);
    EXPECT_TRUE(parameters["skipped"].is_boolean());
    EXPECT_EQ(parameters["skipped"], false);
    EXPECT_EQ(parameters["title"], "Di \"big\" rɔd\nnɛks");

    const std::string time = first["time"];
    EXPECT_TRUE(std::regex_match(time, std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)"))) << time;
    // The stamp has whole milliseconds, so an event at .2509 may read .250, just before the time
    // taken first. The upper bound needs no slack, since cutting digits never moves a time later.
    EXPECT_GE(ParseUtc(time), before - 0.001);
    EXPECT_LE(ParseUtc(time), after);

    const json second = json::parse(lines[1]);
    EXPECT_EQ(second["name"], "quit");
    EXPECT_TRUE(second["parameters"].is_object());
    EXPECT_TRUE(second["parameters"].empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FileAnalyticsTest, AppendsToWhatIsAlreadyThere) {
    TempFolder::Write(file, "{\"earlier\":true}\n");
    // Each temporary is destroyed at the end of its statement, so the second event comes from a
    // new object opening a file that already has content.
    FileAnalytics(file).CustomEvent("one", {{"n", 1}});
    FileAnalytics(file).CustomEvent("two", {{"n", 2}});

    const std::vector<std::string> lines = Lines(TempFolder::Read(file));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "{\"earlier\":true}");
    EXPECT_EQ(json::parse(lines[1])["name"], "one");
    EXPECT_EQ(json::parse(lines[2])["name"], "two");
}

TEST_F(FileAnalyticsTest, AFileThatCannotBeOpenedWarnsOnceAndIsRetried) {
    // A regular file used as a parent folder makes the open fail with "Not a directory", whichever
    // user runs the test.
    TempFolder::Write(folder / "blocked", "a file where the folder should be");
    const fs::path blocked = folder / "blocked" / "analytics.jsonl";
    FileAnalytics analytics(blocked);

    for (int i = 0; i < 3; ++i) EXPECT_EQ(analytics.CustomEvent("tap", {}), AnalyticsResult::NotInitialized);
    // Three failed events, one warning: a game that sends events constantly must not flood its
    // log.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, blocked.string()));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Not a directory"));

    fs::remove(folder / "blocked");
    fs::create_directory(folder / "blocked");
    // The same object succeeds once the folder exists, so a failure is not remembered for good.
    EXPECT_EQ(analytics.CustomEvent("tap", {}), AnalyticsResult::Ok);
    // The three events that failed earlier are dropped, not queued: only the last one is in the
    // file.
    EXPECT_EQ(Lines(TempFolder::Read(blocked)).size(), 1u);
}

struct RejectedCase {
    const char* name;
    std::string eventName;
    AnalyticsParameters parameters;
    friend void PrintTo(const RejectedCase& c, std::ostream* out) { *out << c.name; }
};

// FileAnalyticsTest already brings testing::Test, so only the parameter interface is added.
class AnalyticsRejectTest : public FileAnalyticsTest, public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(AnalyticsRejectTest, BadEventsAreInvalidDataAndWriteNothing) {
    FileAnalytics analytics(file);
    EXPECT_EQ(analytics.CustomEvent(GetParam().eventName, GetParam().parameters), AnalyticsResult::InvalidData);
    // The event is refused before the file is opened, so not even an empty file appears.
    EXPECT_FALSE(fs::exists(file));

    AnalyticsCapture capture;
    EXPECT_EQ(capture.CustomEvent(GetParam().eventName, GetParam().parameters), AnalyticsResult::InvalidData);
    // The capture records a refused event too, so a test can look at what was sent.
    EXPECT_EQ(capture.Events().size(), 1u);
}

// JSON has no way to write NaN or infinity, and its text must be valid UTF-8. The name row ends in
// a lead byte with nothing after it, 0xFF never occurs in UTF-8, and the last row is an encoded
// surrogate half. Name, key and value are each covered because each is a separate string.
INSTANTIATE_TEST_SUITE_P(
    Events, AnalyticsRejectTest,
    ::testing::Values(RejectedCase{"EmptyName", "", {{"chapter", 1}}},
                      RejectedCase{"NaN", "score", {{"value", std::numeric_limits<float>::quiet_NaN()}}},
                      RejectedCase{"Infinity", "score", {{"value", -std::numeric_limits<float>::infinity()}}},
                      RejectedCase{"NameNotUtf8", "sc\xC3", {}},
                      RejectedCase{"KeyNotUtf8", "score", {{"va\xFFlue", 1}}},
                      RejectedCase{"ValueNotUtf8", "score", {{"value", std::string("\xED\xA0\x80")}}}),
    [](const auto& info) { return info.param.name; });

TEST(AnalyticsResultTest, NamesAreTheEnumeratorNames) {
    const std::pair<AnalyticsResult, std::string> table[] = {
        {AnalyticsResult::Ok, "Ok"},
        {AnalyticsResult::NotInitialized, "NotInitialized"},
        {AnalyticsResult::AnalyticsDisabled, "AnalyticsDisabled"},
        {AnalyticsResult::TooManyItems, "TooManyItems"},
        {AnalyticsResult::SizeLimitReached, "SizeLimitReached"},
        {AnalyticsResult::TooManyRequests, "TooManyRequests"},
        {AnalyticsResult::InvalidData, "InvalidData"},
        {AnalyticsResult::UnsupportedPlatform, "UnsupportedPlatform"},
        {static_cast<AnalyticsResult>(99), "Unknown"},
    };
    // The last row is a value outside the enumeration, which must still yield a name.
    for (const auto& [result, name] : table) EXPECT_EQ(AnalyticsResultName(result), name);
}

TEST(AnalyticsCaptureTest, RecordsEventsInOrderAndReturnsTheSetResult) {
    AnalyticsCapture capture;
    EXPECT_THROW(capture.Last(), InvalidOperationError);

    EXPECT_EQ(capture.CustomEvent("choice", {{"option", "left"}, {"seconds", 2.5f}}), AnalyticsResult::Ok);
    // The set result applies to every later valid event until it is changed, as the two calls
    // below show.
    capture.SetResult(AnalyticsResult::TooManyRequests);
    EXPECT_EQ(capture.CustomEvent("choice", {{"option", "right"}}), AnalyticsResult::TooManyRequests);
    EXPECT_EQ(capture.CustomEvent("quit", {}), AnalyticsResult::TooManyRequests);

    // Events are recorded whatever result is returned, so the two answered with TooManyRequests
    // count as well.
    ASSERT_EQ(capture.Events().size(), 3u);
    EXPECT_EQ(capture.Count("choice"), 2);
    EXPECT_EQ(capture.Count("quit"), 1);
    EXPECT_EQ(capture.Count("other"), 0);
    EXPECT_EQ(capture.Events()[0].parameters, (AnalyticsParameters{{"option", "left"}, {"seconds", 2.5f}}));
    EXPECT_EQ(std::get<std::string>(capture.Events()[1].parameters.at("option")), "right");
    EXPECT_EQ(capture.Last().name, "quit");

    capture.Clear();
    EXPECT_EQ(capture.Count("choice"), 0);
    // After Clear the capture is as empty as a new one, and Last has nothing to return.
    EXPECT_THROW(capture.Last(), InvalidOperationError);
}

}  // namespace
}  // namespace engine
