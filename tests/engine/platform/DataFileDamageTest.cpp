// Data files a kill, a full disk or the OS left damaged or unreadable: the analytics log and the
// key-value store heal what is theirs and never destroy what they could not read.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/LogCapture.h"
#include "engine/platform/FileAnalytics.h"
#include "engine/platform/Json.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/engine/platform/ChildProcess.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::ChildProcess;
using testsupport::TempFolder;

// What each check works on, made anew for every row. The folder must stay the first member,
// because both paths are built from it.
struct Files {
    TempFolder folder;
    fs::path analytics = folder / "analytics.jsonl";
    fs::path prefs = folder / "prefs.json";
    LogCapture log;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The event name a line holds, or what the line is when it is not one whole JSON event.
std::string EventName(const std::string& line) {
    // With exceptions turned off, a broken line comes back as a discarded value, so a failure
    // shows the line's text instead of a parse error.
    const json event = json::parse(line, nullptr, false);
    // contains is false for anything but an object, so a bare number or array is reported as no
    // event. The cut keeps the 10000-character case from filling the test output.
    if (event.is_discarded() || !event.contains("name")) return "not an event: " + line.substr(0, 120);
    return event["name"].get<std::string>();
}

// Compared byte for byte, and its size marks where new text begins, so each line must keep its
// newline.
const std::string WHOLE_LINES = R"({"time":"2024-05-01T09:30:00.250Z","name":"one","parameters":{}})"
                                "\n"
                                R"({"time":"2024-05-01T09:30:01.000Z","name":"two","parameters":{"n":2}})"
                                "\n";

void AnalyticsFileEndingInAPartialLine(Files& f) {
    // A short tail, and one longer than a read chunk; after whole lines and in a file of no whole line.
    for (const std::string& earlier : {WHOLE_LINES, std::string()}) {
        // The first tail breaks off inside the time and is 24 bytes long; the second is complete
        // up to its 10000-character text but never closes the string.
        for (const std::string& partial : {std::string(R"({"time":"2024-05-01T09:3)"),
                                           R"({"time":"2024-05-01T09:30:02.000Z","name":"long","parameters":{"text":")" +
                                               std::string(10000, 'x')}) {
            SCOPED_TRACE(std::to_string(earlier.size()) + " bytes of whole lines, then " +
                         std::to_string(partial.size()) + " of a partial one");
            TempFolder::Write(f.analytics, earlier + partial);
            // Both counts below are for this pass only, so the warnings of the previous one have
            // to go.
            f.log.Clear();

            EXPECT_EQ(FileAnalytics(f.analytics).CustomEvent("three", {{"n", 3}}), AnalyticsResult::Ok);
            const std::string text = TempFolder::Read(f.analytics);
            EXPECT_EQ(text.substr(0, earlier.size()), earlier) << "the whole lines before are kept";
            const std::vector<std::string> added = Lines(text.substr(earlier.size()));
            // A tail left in place would run into the new event and make one unreadable line; a
            // tail merely closed with a newline would make two lines. Exactly one line with the
            // new name rules out both.
            ASSERT_EQ(added.size(), 1u) << text.substr(earlier.size(), 200);
            EXPECT_EQ(EventName(added[0]), "three");
            // Lines gives the same answer with or without a final newline, so it is checked on its
            // own; without it the next event would join this line.
            EXPECT_EQ(text.back(), '\n');
            EXPECT_EQ(f.log.Count(LogLevel::Warning, f.analytics.string()), 1);
            // The warning tells how much was cut off, 24 bytes for the short tail.
            EXPECT_TRUE(f.log.Contains(LogLevel::Warning, std::to_string(partial.size()) + " bytes"));
        }
    }
}

// Works in a child process because the size limit and the ignored signal hold for a whole process
// and would otherwise reach the tests after it. The child reports through its exit code: 20 when
// the limit could not be set, 21 when the event that did not fit was called Ok, 22 when the later
// one failed, 0 when all went well.
void AnalyticsWriteThatDoesNotFitLeavesNoPartialLine(Files& f) {
    TempFolder::Write(f.analytics, WHOLE_LINES);
    // A file size limit a few bytes past the end: the OS takes only the start of the next line.
    ChildProcess child([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard one stays, which is what lets the process raise
        // the soft one again below. SIGXFSZ is ignored because its default action kills the
        // process, while an ignored one turns the write into an ordinary error.
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        // Room for 16 bytes of the next line; the event carries 200 characters of text, so it
        // cannot fit.
        limit.rlim_cur = WHOLE_LINES.size() + 16;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(20);
        FileAnalytics analytics(f.analytics);
        const AnalyticsResult full = analytics.CustomEvent("choice", {{"option", std::string(200, 'x')}});
        limit.rlim_cur = unlimited;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Sent through the same object, so a failed write must not leave it unusable. The _exit
        // that follows runs no destructors, so this event has to be in the file by the time the
        // call returns.
        const AnalyticsResult later = analytics.CustomEvent("after", {});
        ::_exit(full == AnalyticsResult::Ok ? 21 : later != AnalyticsResult::Ok ? 22 : 0);
    });
    const int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
    // Kept apart from the other codes, since a limit that was never set says nothing about the
    // analytics.
    ASSERT_NE(WEXITSTATUS(status), 20) << "the file size limit could not be set";
    EXPECT_NE(WEXITSTATUS(status), 21) << "the event that did not fit was reported as sent";
    EXPECT_NE(WEXITSTATUS(status), 22) << "the event after the limit was lifted was not sent";

    const std::string text = TempFolder::Read(f.analytics);
    EXPECT_EQ(text.substr(0, WHOLE_LINES.size()), WHOLE_LINES);
    const std::vector<std::string> added = Lines(text.substr(WHOLE_LINES.size()));
    // Finding only the later event shows that the bytes that did fit were taken out again.
    ASSERT_EQ(added.size(), 1u) << "the part of the event that fit was left behind:\n" << text.substr(WHOLE_LINES.size());
    EXPECT_EQ(EventName(added[0]), "after");

    // A device that is always full.
    if (fs::exists("/dev/full")) {
        // On Linux this device opens normally and fails each write with "No space left on device",
        // which tests a failing write rather than a failing open.
        EXPECT_EQ(FileAnalytics("/dev/full").CustomEvent("tap", {}), AnalyticsResult::NotInitialized);
        EXPECT_TRUE(f.log.Contains(LogLevel::Warning, "No space left on device"));
    }
}

void KeyValueTempFilesOfKilledWritersGoAtLoad(Files& f) {
    KeyValueStore(f.prefs).SetString("name", "Ama");
    // Two leftovers, one cut off in the middle of its JSON and one empty. The first holds another
    // name, so reading it by mistake would show below.
    TempFolder::Write(KeyValueStore::TempPathFor(f.prefs, 999999), R"({"version": 1, "strings": {"name": "Ko)");
    TempFolder::Write(KeyValueStore::TempPathFor(f.prefs, 1), "");
    // Each name misses the pattern in one way: another file's name, no number, a letter after the
    // digits, a word for the number, a longer base name.
    const std::vector<std::string> foreign{"other.json.tmp.5", "prefs.json.tmp.", "prefs.json.tmp.12a",
                                           "prefs.json.tmp.notes", "prefs.jsonx.tmp.7"};
    for (const std::string& name : foreign) TempFolder::Write(f.folder / name, "someone else's");

    // The store is const and only loads, so a temp file that disappears cannot have been removed
    // by a save.
    const KeyValueStore store(f.prefs);
    EXPECT_EQ(store.GetString("name"), "Ama");
    std::vector<std::string> expected = foreign;
    expected.push_back("prefs.json");
    // The vectors are compared element by element, so the expected names have to be in the order
    // in which Names lists them.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(f.folder.Names(), expected) << "only our own temp names go, and at load, before any write";
    for (const std::string& name : foreign) EXPECT_EQ(TempFolder::Read(f.folder / name), "someone else's");
    // Clearing leftovers is routine and logs nothing.
    EXPECT_TRUE(f.log.Lines().empty());
}

// The store is an empty one for this run, one error names the file and the OS reason, and the file is
// neither moved nor saved over.
void ExpectLeftUnread(Files& f, KeyValueStore& store, const char* reason) {
    EXPECT_TRUE(store.Keys().empty());
    // A damaged file gives a warning and is set aside; an unreadable one may be perfectly good, so
    // it must not take that path.
    EXPECT_EQ(f.log.Count(LogLevel::Warning), 0);
    ASSERT_EQ(f.log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(f.log.Contains(LogLevel::Error, f.prefs.string()));
    EXPECT_TRUE(f.log.Contains(LogLevel::Error, "cannot be read"));
    EXPECT_TRUE(f.log.Contains(LogLevel::Error, reason));

    store.SetString("name", "Kofi");
    EXPECT_EQ(store.GetString("name"), "Kofi") << "the change is kept in memory";
    // The text narrows the count to the error about saving, apart from the one already logged by
    // the load.
    EXPECT_EQ(f.log.Count(LogLevel::Error, "is not saved"), 1);
    // No temp file and no damaged copy: the refused save stopped before it touched the folder.
    EXPECT_EQ(f.folder.Names(), (std::vector<std::string>{"prefs.json"}));
}

void KeyValueFolderInTheFilesPlaceIsUnreadable(Files& f) {
    fs::create_directory(f.prefs);
    TempFolder::Write(f.prefs / "inside", "kept");
    KeyValueStore store(f.prefs);
    ExpectLeftUnread(f, store, "Is a directory");
    // A rename or a replacement of the folder would have lost this file.
    EXPECT_EQ(TempFolder::Read(f.prefs / "inside"), "kept");
}

void KeyValueFileWithoutReadPermissionIsUnreadable(Files& f) {
    // Permission bits do not stop root, so the load would succeed and the check would fail for no
    // good reason.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads a file whatever its permissions; the folder-in-its-place row covers root";
    }
    KeyValueStore(f.prefs).SetString("name", "Ama");
    const std::string bytes = TempFolder::Read(f.prefs);
    fs::permissions(f.prefs, fs::perms::none);
    KeyValueStore store(f.prefs);
    ExpectLeftUnread(f, store, "Permission denied");
    // Permission has to come back before the next line, which reads the file itself to compare it
    // with the bytes saved earlier.
    fs::permissions(f.prefs, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(TempFolder::Read(f.prefs), bytes);
}

void KeyValueTwoDamagedLoadsKeepBothCopies(Files& f) {
    TempFolder::Write(f.prefs, "first damage");
    // One statement does two things: the load moves the damaged file aside, and SetInt then saves
    // a new prefs.json, which the next line damages again.
    KeyValueStore(f.prefs).SetInt("runs", 1);
    TempFolder::Write(f.prefs, "second damage");
    const KeyValueStore store(f.prefs);

    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(TempFolder::Read(KeyValueStore::DamagedPathFor(f.prefs)), "first damage");
    // Copy 0 has no number in its name and copy 1 ends in ".1"; the second load must take the next
    // free name instead of replacing the first copy.
    EXPECT_EQ(TempFolder::Read(KeyValueStore::DamagedPathFor(f.prefs, 1)), "second damage");
    EXPECT_EQ(f.log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(f.log.Contains(LogLevel::Warning, KeyValueStore::DamagedPathFor(f.prefs, 1).string()));
    // prefs.json itself is absent, because the last load moved it away and a load alone saves
    // nothing.
    EXPECT_EQ(f.folder.Names(), (std::vector<std::string>{"prefs.json.damaged", "prefs.json.damaged.1"}));
}

void KeyValueDamagedCopiesAreBounded(Files& f) {
    // Fills every name a damaged file could be moved to, each with its own text, so that an
    // overwritten copy can be told from the rest.
    for (int copy = 0; copy < KeyValueStore::DAMAGED_COPIES; ++copy) {
        TempFolder::Write(KeyValueStore::DamagedPathFor(f.prefs, copy), "copy " + std::to_string(copy));
    }
    TempFolder::Write(f.prefs, "one damage too many");
    KeyValueStore store(f.prefs);

    EXPECT_TRUE(store.Keys().empty());
    // The copies plus prefs.json, which stays where it is because no name is free.
    EXPECT_EQ(f.folder.Names().size(), static_cast<std::size_t>(KeyValueStore::DAMAGED_COPIES) + 1);
    for (int copy = 0; copy < KeyValueStore::DAMAGED_COPIES; ++copy) {
        EXPECT_EQ(TempFolder::Read(KeyValueStore::DamagedPathFor(f.prefs, copy)), "copy " + std::to_string(copy));
    }
    EXPECT_EQ(TempFolder::Read(f.prefs), "one damage too many");
    ASSERT_EQ(f.log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(f.log.Contains(LogLevel::Warning, "next change replaces it"));
    // The number is written out: copies count from 0, so the last is .9 only while DAMAGED_COPIES
    // is ten. A change to that constant has to be followed here.
    EXPECT_TRUE(f.log.Contains(LogLevel::Warning, "prefs.json.damaged.9"));

    store.SetInt("runs", 1);
    // Read through a second store, so the value comes from disk and the damaged text really was
    // replaced.
    EXPECT_EQ(KeyValueStore(f.prefs).GetInt("runs"), 1);
}

void KeyValueSessionKeysGoInOneSave(Files& f) {
    KeyValueStore store(f.prefs);
    store.SetString("userId", "user-1");
    store.SetString("sessionId", "session-1");
    store.SetInt("highscore", 12);

    int saves = 0;
    // Set after the three writes above so that they are not counted. The hook is shared by all
    // stores and holds a reference to the local counter, so it must be removed before this
    // function returns.
    KeyValueStore::SetWriteHookForTesting([&](KeyValueStore::WriteStep step) {
        if (step == KeyValueStore::WriteStep::TempWritten) ++saves;
    });
    store.DeleteKeys({"userId", "sessionId", "not there"});
    // Two keys go in one save, so a crash cannot leave one on disk without the other; the unknown
    // key is passed over.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(KeyValueStore(f.prefs).Keys(), (std::vector<std::string>{"highscore"}));

    store.DeleteKeys({"userId", "sessionId"});
    EXPECT_EQ(saves, 1) << "nothing to delete, nothing to save";
    KeyValueStore::SetWriteHookForTesting({});
}

struct DamageRow {
    const char* name;
    // A plain function pointer, so a check keeps no state between rows and receives all it needs
    // through Files.
    void (*check)(Files&);
    friend void PrintTo(const DamageRow& row, std::ostream* out) { *out << row.name; }
};

class DataFileDamageTest : public ::testing::TestWithParam<DamageRow> {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    void TearDown() override {
        // Clears the hook even when a check left early, since it would otherwise call into a
        // counter that no longer exists.
        KeyValueStore::SetWriteHookForTesting({});
        Log::SetStderrEnabled(true);
    }
};

TEST_P(DataFileDamageTest, IsHealedOrLeftAsItIs) {
    // Created after SetUp has silenced stderr, and destroyed with its folder when the row ends. A
    // failed ASSERT leaves only the check function, so nothing that relies on its result may
    // follow the call.
    Files files;
    GetParam().check(files);
}

// A new check needs a row here to run at all, and its name must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, DataFileDamageTest,
    ::testing::Values(DamageRow{"AnalyticsPartialLastLine", AnalyticsFileEndingInAPartialLine},
                      DamageRow{"AnalyticsFileSizeLimit", AnalyticsWriteThatDoesNotFitLeavesNoPartialLine},
                      DamageRow{"KeyValueLeftoverTemps", KeyValueTempFilesOfKilledWritersGoAtLoad},
                      DamageRow{"KeyValueFolderInItsPlace", KeyValueFolderInTheFilesPlaceIsUnreadable},
                      DamageRow{"KeyValueNoReadPermission", KeyValueFileWithoutReadPermissionIsUnreadable},
                      DamageRow{"KeyValueTwoDamagedLoads", KeyValueTwoDamagedLoadsKeepBothCopies},
                      DamageRow{"KeyValueDamagedCopiesBounded", KeyValueDamagedCopiesAreBounded},
                      DamageRow{"KeyValueSessionKeysInOneSave", KeyValueSessionKeysGoInOneSave}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine
