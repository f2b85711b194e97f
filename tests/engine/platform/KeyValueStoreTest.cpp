/*
 * Runs a store of string and int values against real files, and where behaviour is shared, in
 * memory as well. Most tests write through one instance and read through a fresh one, so what they
 * compare is what reached the disk. Writes go to a temp file that is then renamed over the target,
 * and a class-wide hook lets tests look, or kill a child process, at either step. The rest covers
 * leftover temp files, damaged files that are set aside with one warning, and writes the system
 * refuses, where the value must live on in memory.
 */
#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>
#include <thread>

#include <signal.h>
#include <unistd.h>

#include "engine/base/Errors.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/Json.h"
#include "tests/engine/platform/ChildProcess.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::ChildProcess;
using testsupport::TempFolder;
using WriteStep = KeyValueStore::WriteStep;

// Every key with its kind, read only through the public API: a key of one kind gives the same value
// whatever default is passed for it.
using State = std::map<std::string, std::variant<std::string, int>>;

// Asks for each key as an int with two different defaults. An int key answers its stored value
// both times, while a string key such as "level" = "river" answers 1 and then 2, which marks it as
// a string.
State Snapshot(const KeyValueStore& store) {
    State state;
    for (const std::string& key : store.Keys()) {
        if (store.GetInt(key, 1) == store.GetInt(key, 2)) {
            state[key] = store.GetInt(key);
        } else {
            // The odd default keeps a failed lookup apart from a stored empty string, which is a
            // legal value.
            state[key] = store.GetString(key, "\x01");
        }
    }
    return state;
}

// Removes the write hook when the test ends, however it ends.
struct HookGuard {
    // The hook belongs to the class, not to one store, so it would stay set for later tests and
    // call a lambda whose captured locals are gone.
    ~HookGuard() { KeyValueStore::SetWriteHookForTesting({}); }
};

// A folder, the store file in it, and the log captured with the stderr echo off (the damaged-file
// and failed-write cases log on purpose).
class KeyValueStoreFileTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    void TearDown() override { Log::SetStderrEnabled(true); }

    TempFolder folder;
    // Must stay below folder: members are initialised in order of declaration, and this path is
    // built from it.
    fs::path file = folder / "prefs.json";
    LogCapture log;
};

// --- Behaviour that holds in memory and on file -------------------------------------------------

class KeyValueStoreModeTest : public ::testing::TestWithParam<bool> {
protected:
    bool FileBacked() const { return GetParam(); }
    // The store as it is now; for a file-backed one, a fresh instance loaded from the file.
    KeyValueStore& Reopened() {
        // An in-memory store is made once and kept, because a new one would lose its values. A
        // file-backed one is destroyed before its successor loads, so a reference from an earlier
        // call is dead after the next; tests therefore call this anew for each step.
        if (FileBacked() || !store_) {
            store_.reset();
            store_ = FileBacked() ? std::make_unique<KeyValueStore>(folder_ / "prefs.json")
                                  : std::make_unique<KeyValueStore>();
        }
        return *store_;
    }

private:
    TempFolder folder_;
    std::unique_ptr<KeyValueStore> store_;
};

TEST_P(KeyValueStoreModeTest, KindsReplaceEachOtherAndGetOfTheOtherKindGivesTheDefault) {
    EXPECT_EQ(Reopened().GetString("level", "none"), "none");
    EXPECT_EQ(Reopened().GetInt("level", -7), -7);

    Reopened().SetString("level", "forest");
    Reopened().SetInt("level", 3);
    // The whole state is compared, so a string left behind under the same key would show up here.
    EXPECT_EQ(Snapshot(Reopened()), (State{{"level", 3}}));
    EXPECT_EQ(Reopened().GetString("level", "none"), "none");

    Reopened().SetString("level", "river");
    EXPECT_EQ(Snapshot(Reopened()), (State{{"level", "river"}}));
    EXPECT_EQ(Reopened().GetInt("level", -7), -7);
}

TEST_P(KeyValueStoreModeTest, DeleteKeyAndDeleteAll) {
    Reopened().SetString("a", "1");
    Reopened().SetInt("b", 2);
    Reopened().SetString("c", "3");

    Reopened().DeleteKey("b");
    // Deleting a key that does not exist is allowed and leaves the other keys alone.
    Reopened().DeleteKey("not there");
    EXPECT_TRUE(Reopened().HasKey("a"));
    EXPECT_FALSE(Reopened().HasKey("b"));
    EXPECT_EQ(Reopened().Keys(), (std::vector<std::string>{"a", "c"}));

    Reopened().DeleteAll();
    EXPECT_TRUE(Reopened().Keys().empty());
    EXPECT_FALSE(Reopened().HasKey("a"));

    // The key held a string before DeleteAll; it must now be free to take an int.
    Reopened().SetInt("a", 5);
    EXPECT_EQ(Snapshot(Reopened()), (State{{"a", 5}}));
}

TEST_P(KeyValueStoreModeTest, TextThatIsNotUtf8IsRefusedAndChangesNothing) {
    Reopened().SetString("name", "Ama");
    for (const std::string bad : {"\x80", "\xC3\x28", "\xC0\xAF", "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                  "\xF8\x88\x80\x80\x80"}) {
        SCOPED_TRACE(testing::PrintToString(bad));
        // The bad bytes follow good text, so a check of the first characters alone would not catch
        // them. Value and key are tried separately, since each has to be checked.
        EXPECT_THROW(Reopened().SetString("name", "Kofi" + bad), ArgumentError);
        EXPECT_THROW(Reopened().SetString("name" + bad, "Kofi"), ArgumentError);
        EXPECT_THROW(Reopened().SetInt("name" + bad, 1), ArgumentError);
    }
    // Still "Ama" and still one key: the refusal has to come before anything is changed, in memory
    // or on file.
    EXPECT_EQ(Snapshot(Reopened()), (State{{"name", "Ama"}}));

    // The edges of the valid range are kept.
    const std::string edges = "\x7F \xC2\x80 \xE0\xA0\x80 \xED\x9F\xBF \xEF\xBF\xBF \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF";
    // Used as key and value at once, so both must come back byte for byte; in file mode they also
    // pass through JSON.
    Reopened().SetString(edges, edges);
    EXPECT_EQ(Reopened().GetString(edges), edges);
}

// The parameter is what FileBacked() returns: false runs each test in memory, true on a file.
INSTANTIATE_TEST_SUITE_P(Modes, KeyValueStoreModeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

// --- The file ------------------------------------------------------------------------------------

TEST_F(KeyValueStoreFileTest, ValuesSurviveReopenExactlyInAReadableJsonFile) {
    // Eleven entries, eight strings and three ints. The "nul" value is built with an explicit
    // length, because a plain literal would end at the zero byte and store only "a".
    const State written{
        {"krio", "Ɛ dɔn kam; ŋ ɔ ɛ"},
        {"quotes", "she said \"wait\" and 'go'"},
        {"lines", "line one\nline two\r\n\ttabbed \\ back\\slash"},
        {"nul", std::string("a\0b", 3)},
        {"emoji", "🙂"},
        {"empty", ""},
        {"", "the empty key"},
        {"key with spaces ɔ", "x"},
        {"max", INT_MAX},
        {"min", INT_MIN},
        {"zero", 0},
    };
    {
        // The inner scope ends this store before the file is opened again, so the second one can
        // know only what was saved.
        KeyValueStore store(file);
        for (const auto& [key, value] : written) {
            if (const auto* text = std::get_if<std::string>(&value)) {
                store.SetString(key, *text);
            } else {
                store.SetInt(key, std::get<int>(value));
            }
        }
    }
    const KeyValueStore reopened(file);
    EXPECT_EQ(Snapshot(reopened), written);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.json"}));

    const std::string text = TempFolder::Read(file);
    // Line breaks inside values are escaped in JSON, so the breaks counted here come from the
    // layout alone. Eleven entries on lines of their own give more than ten; a compact dump would
    // give none.
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 10) << "one entry per line, indented:\n" << text;
    const nlohmann::json document = nlohmann::json::parse(text);
    EXPECT_EQ(document["version"], KeyValueStore::FILE_VERSION);
    EXPECT_EQ(document["strings"]["krio"], "Ɛ dɔn kam; ŋ ɔ ɛ");
    EXPECT_EQ(document["ints"]["min"], INT_MIN);
    // The sections together hold as many entries as were written, so no key was stored under both
    // kinds.
    EXPECT_EQ(document["strings"].size() + document["ints"].size(), written.size());
}

TEST_F(KeyValueStoreFileTest, MissingFileIsAnEmptyStoreAndNoFileUntilTheFirstChange) {
    KeyValueStore store(file);
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_TRUE(log.Lines().empty());
    // Loading must not create the file; only a change does.
    EXPECT_FALSE(fs::exists(file));

    store.SetInt("runs", 1);
    // The first store is still alive here, so the value must have been written by SetInt itself
    // and not on destruction.
    EXPECT_EQ(KeyValueStore(file).GetInt("runs"), 1);
}

TEST_F(KeyValueStoreFileTest, WriteStepsSeeTheOldFileThenTheNewOne) {
    KeyValueStore store(file);
    store.SetString("name", "Ama");
    // The temp name carries the id of the writing process, which here is the test itself.
    const fs::path temp = KeyValueStore::TempPathFor(file, ::getpid());

    HookGuard guard;
    std::vector<WriteStep> steps;
    // Set after "Ama" is saved, so the hook sees only the write of "Kofi".
    KeyValueStore::SetWriteHookForTesting([&](WriteStep step) {
        steps.push_back(step);
        const std::string target = TempFolder::Read(file);
        // At this step the temp file is already complete while the target still holds the old
        // state. After the rename the target is new and the temp name is gone, so a reader of the
        // target never meets a half-written file.
        if (step == WriteStep::TempWritten) {
            EXPECT_EQ(nlohmann::json::parse(target)["strings"]["name"], "Ama");
            EXPECT_EQ(nlohmann::json::parse(TempFolder::Read(temp))["strings"]["name"], "Kofi");
        } else {
            EXPECT_EQ(nlohmann::json::parse(target)["strings"]["name"], "Kofi");
            EXPECT_FALSE(fs::exists(temp));
        }
    });
    store.SetString("name", "Kofi");
    // Comparing the whole list also proves that each step is reported once and in this order.
    EXPECT_EQ(steps, (std::vector<WriteStep>{WriteStep::TempWritten, WriteStep::Renamed}));

    steps.clear();
    KeyValueStore memory;
    memory.SetString("name", "Kofi");
    // A store without a file has no write steps, so the hook stays silent although it is still
    // set.
    EXPECT_TRUE(steps.empty());
}

struct KillCase {
    const char* name;
    WriteStep killAt;
    // True when the kill comes after the rename, which is the moment the new state replaces the
    // old one.
    bool newStateVisible;
    friend void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }
};

// The fixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class KeyValueStoreKillTest : public KeyValueStoreFileTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KeyValueStoreKillTest, AWriterKilledMidWriteLeavesTheOldOrTheNewStateExactly) {
    // Each line uses a store of its own, so the second has to load the chapter and write it back
    // along with the name.
    KeyValueStore(file).SetInt("chapter", 2);
    KeyValueStore(file).SetString("name", "Ama");
    const State before{{"chapter", 2}, {"name", "Ama"}};
    const State after{{"chapter", 2}, {"name", "Kofi"}};

    const WriteStep killAt = GetParam().killAt;
    ChildProcess child([&] {
        KeyValueStore store(file);
        // Set inside the child, so the parent's own stores run without a hook and no guard is
        // needed.
        KeyValueStore::SetWriteHookForTesting([killAt](WriteStep step) {
            if (step == killAt) ::raise(SIGKILL);
        });
        store.SetString("name", "Kofi");
        // Not reached when the kill works, since the hook already fires in the write before. A
        // chapter of 3 in the snapshot would mean the child ran on.
        store.SetInt("chapter", 3);
    });
    ASSERT_TRUE(child.DiedOf(SIGKILL)) << "the child was not stopped at the write step; wait status "
                                       << child.Wait();

    // A temp file the killed writer left is not read, and the load removes it.
    EXPECT_EQ(fs::exists(KeyValueStore::TempPathFor(file, child.Pid())), killAt == WriteStep::TempWritten);
    KeyValueStore reopened(file);
    EXPECT_EQ(Snapshot(reopened), GetParam().newStateVisible ? after : before);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.json"}));
}

INSTANTIATE_TEST_SUITE_P(Steps, KeyValueStoreKillTest,
                         ::testing::Values(KillCase{"BeforeRename", WriteStep::TempWritten, false},
                                           KillCase{"AfterRename", WriteStep::Renamed, true}),
                         [](const auto& info) { return info.param.name; });

// One state the killed writer may have written: its number in a header and a filler that depends on
// it, big enough that the write takes a while.
std::string LargeState(int number) {
    // For 3 this gives "state 3 ", 131072 times 'd', then " end 3". Neighbouring numbers get
    // different letters, and numbers 26 apart share a letter but differ in header and end, so a
    // file made of two states cannot match either.
    return "state " + std::to_string(number) + " " + std::string(128 * 1024, static_cast<char>('a' + number % 26)) +
           " end " + std::to_string(number);
}

TEST_F(KeyValueStoreFileTest, RandomKillsDuringLargeWritesAlwaysLeaveOneCompleteState) {
    // How long one write takes on this machine and build, so the kills spread over whole writes.
    std::chrono::steady_clock::duration writeTime;
    {
        // The two small values are saved first and never touched by the child, so every later
        // write has to carry them along.
        KeyValueStore store(file);
        store.SetString("settings", "kept by every write");
        store.SetInt("volume", 70);
        const auto start = std::chrono::steady_clock::now();
        store.SetString("blob", LargeState(0));
        writeTime = std::chrono::steady_clock::now() - start;
    }
    // A fixed seed repeats the same draws, though the range and the moment a kill lands still
    // depend on the machine.
    std::mt19937 random(20240501);
    // Up to three write times: if one write takes 2 ms, the kills fall between 0 and 6 ms after
    // the signal and can hit different writes at different points.
    std::uniform_int_distribution<long long> delay(0, 3 * std::chrono::nanoseconds(writeTime).count());
    int lastSeen = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Carries one byte from child to parent, to say that the first write of this round is
        // finished.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        ChildProcess child([&] {
            ::close(ready[0]);
            KeyValueStore store(file);
            // Skips the six characters of "state "; stoi then stops at the next space, so "state
            // 12 mmm" gives 12. Counting goes on from whatever state the last round left.
            int number = std::stoi(store.GetString("blob").substr(6));
            // Finished before the byte is sent, so every round is sure to save at least one new
            // state. The check against lastSeen relies on this order.
            store.SetString("blob", LargeState(++number));
            (void)!::write(ready[1], "r", 1);
            // Runs until the parent kills the process; the lambda never returns.
            for (;;) store.SetString("blob", LargeState(++number));
        });
        ::close(ready[1]);
        char signal = 0;
        // The parent has closed its own write end, so if the child dies early the read returns 0
        // instead of blocking for ever.
        ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "the writer died before its first write";
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::nanoseconds(delay(random)));
        child.Kill();
        ASSERT_TRUE(child.DiedOf(SIGKILL));

        // Drops what earlier rounds logged, so the count below is about this load alone.
        log.Clear();
        const KeyValueStore reopened(file);
        ASSERT_EQ(log.Count(LogLevel::Warning), 0) << log.Lines().front().message;
        // The keys come back in alphabetical order, not in the order they were set.
        EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"blob", "settings", "volume"}));
        EXPECT_EQ(reopened.GetString("settings"), "kept by every write");
        EXPECT_EQ(reopened.GetInt("volume"), 70);
        const std::string blob = reopened.GetString("blob");
        ASSERT_EQ(blob.rfind("state ", 0), 0u);
        const int number = std::stoi(blob.substr(6));
        // Rebuilds the full text from the number in the header and compares all of it, filler and
        // end included.
        ASSERT_EQ(blob, LargeState(number)) << "a mix of two states";
        // Starts from 0, the state saved before the loop. An equal number would mean that a
        // completed write had vanished.
        EXPECT_GT(number, lastSeen) << "the write the child finished before the kill was lost";
        lastSeen = number;
    }

    KeyValueStore(file).SetInt("volume", 71);
    // Twenty killed writers may each have left a temp file; none may remain.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.json"}));
}

TEST_F(KeyValueStoreFileTest, OnlyThisFilesTempNamesCountAsLeftovers) {
    KeyValueStore(file).SetString("name", "Ama");
    // Cut off in the middle of a value, so reading it by mistake would lose the name or cause a
    // warning.
    TempFolder::Write(KeyValueStore::TempPathFor(file, 999999), R"({"version": 1, "strings": {"name": "Ko)");
    TempFolder::Write(folder / "prefs.json.tmp.notes", "a researcher's notes");
    TempFolder::Write(KeyValueStore::TempPathFor(folder / "other.json", 5), "another store's");

    KeyValueStore store(file);
    EXPECT_EQ(store.GetString("name"), "Ama");
    store.SetString("name", "Kofi");
    // Only the name made of this file, ".tmp." and a number is removed. "notes" is not a number,
    // and the other file belongs to a different store, so both stay.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"other.json.tmp.5", "prefs.json", "prefs.json.tmp.notes"}));
    EXPECT_TRUE(log.Lines().empty());
}

// --- Damaged files -------------------------------------------------------------------------------

struct DamageCase {
    const char* name;
    // A std::string with its own length, because the random case may contain zero bytes.
    std::string bytes;
    const char* reason;  // a fragment the warning must carry to say what was wrong
    friend void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }
};

// The fixed seed gives the same 300 bytes on every run, so a failure can be repeated.
std::string RandomBytes() {
    std::mt19937 random(7);
    std::string bytes(300, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

class KeyValueStoreDamageTest : public KeyValueStoreFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(KeyValueStoreDamageTest, LoadsEmptyWithOneWarningAndKeepsTheFileAside) {
    const std::string& bytes = GetParam().bytes;
    TempFolder::Write(file, bytes);

    KeyValueStore store(file);
    EXPECT_TRUE(store.Keys().empty());
    // Has to stop the test on failure, because the messages below read the first log line.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string())) << log.Lines()[0].message;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, GetParam().reason)) << log.Lines()[0].message;
    const fs::path damaged = KeyValueStore::DamagedPathFor(file);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, damaged.string())) << log.Lines()[0].message;
    // The file is moved, not copied, so the next write starts a fresh one at the old path and
    // cannot overwrite the damaged bytes.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(TempFolder::Read(damaged), bytes);

    store.SetString("name", "Ama");
    log.Clear();
    // The second load must be quiet: the new file is valid, and the copy set aside is neither read
    // nor changed.
    EXPECT_EQ(Snapshot(KeyValueStore(file)), (State{{"name", "Ama"}}));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(TempFolder::Read(damaged), bytes);
}

// Each case breaks one rule of the format, and its fragment ties the warning to that rule.
// 4294967296 is 2 to the power 32, which would turn into 0 if it were cut to 32 bits instead of
// being range-checked. In the last case two objects surround the value, so its 255th bracket is
// already level 257 and the depth check answers before the type check.
INSTANTIATE_TEST_SUITE_P(
    Files, KeyValueStoreDamageTest,
    ::testing::Values(
        DamageCase{"Truncated", R"({"version": 1, "strings": {"name": "Am)", "not valid JSON"},
        DamageCase{"RandomBytes", RandomBytes(), "not valid JSON"},
        DamageCase{"Empty", "", "empty"},
        DamageCase{"TopLevelArray", "[1, 2, 3]", "top level is array"},
        DamageCase{"NoVersion", R"({"strings": {}, "ints": {}})", "\"version\""},
        DamageCase{"NewerVersion", R"({"version": 2, "strings": {}, "ints": {}})", "version 1"},
        DamageCase{"StringsNotAnObject", R"({"version": 1, "strings": ["a"], "ints": {}})", "\"strings\""},
        DamageCase{"IntsMissing", R"({"version": 1, "strings": {}})", "\"ints\""},
        DamageCase{"IntWhereAStringShouldBe", R"({"version": 1, "strings": {"name": 5}, "ints": {}})",
                   "strings.\"name\" holds 5 where a string should be"},
        DamageCase{"StringWhereAnIntShouldBe", R"({"version": 1, "strings": {}, "ints": {"coins": "5"}})",
                   "ints.\"coins\""},
        DamageCase{"FractionInInts", R"({"version": 1, "strings": {}, "ints": {"coins": 1.5}})", "whole number"},
        DamageCase{"IntOutOfRange", R"({"version": 1, "strings": {}, "ints": {"coins": 4294967296}})", "int range"},
        DamageCase{"KeyOfBothKinds", R"({"version": 1, "strings": {"k": "a"}, "ints": {"k": 1}})", "in both"},
        DamageCase{"NestedFiftyThousandDeep", std::string(50000, '[') + std::string(50000, ']'), "nested deeper than 256"},
        DamageCase{"ADeepValueIsShownCut",
                   R"({"version": 1, "strings": {"name": )" + std::string(50000, '[') + std::string(50000, ']') + "}, \"ints\": {}}",
                   "nested deeper"}),
    [](const auto& info) { return info.param.name; });

// --- Failed writes -------------------------------------------------------------------------------

TEST_F(KeyValueStoreFileTest, AWriteThatFailsLogsTheOsErrorAndKeepsTheValueInMemory) {
    // A regular file where the folder should be defeats the write for every user, root included.
    TempFolder::Write(folder / "not-a-folder", "x");
    // The parent of this path is a regular file, so nothing can be created below it.
    const fs::path unwritable = folder / "not-a-folder" / "prefs.json";

    KeyValueStore store(unwritable);
    // Loading from such a path counts as a missing file: an empty store and no message.
    EXPECT_TRUE(log.Lines().empty());
    store.SetString("name", "Ama");
    store.SetInt("chapter", 2);

    EXPECT_EQ(Snapshot(store), (State{{"chapter", 2}, {"name", "Ama"}}));
    // Two changes make two attempts, and each failure is logged on its own. The next two counts
    // are also 2, so both messages name the path and the system's reason.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, unwritable.string()), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "Not a directory"), 2);
    EXPECT_EQ(TempFolder::Read(folder / "not-a-folder"), "x");
}

TEST_F(KeyValueStoreFileTest, AReadOnlyFolderKeepsTheOldFileAndTheNewValueInMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; the not-a-folder case covers root";
    const fs::path readOnly = folder / "read-only";
    fs::create_directory(readOnly);
    const fs::path prefs = readOnly / "prefs.json";
    KeyValueStore store(prefs);
    // Saved while the folder is still writable; this is the old file that must survive.
    store.SetString("name", "Ama");
    // Read and execute still allow the file to be opened, but no new entry can be created in the
    // folder, so the temp file cannot be made.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);

    store.SetString("name", "Kofi");
    EXPECT_EQ(store.GetString("name"), "Kofi");
    EXPECT_EQ(log.Count(LogLevel::Error, prefs.string()), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Permission denied"), 1);
    // A fresh store reads the disk and finds the old name, while the first one keeps the new name
    // in memory.
    EXPECT_EQ(KeyValueStore(prefs).GetString("name"), "Ama");
    // Files cannot be deleted from a folder without write permission, so it is given back before
    // the fixture ends.
    fs::permissions(readOnly, fs::perms::owner_all);
}

}  // namespace
}  // namespace engine
