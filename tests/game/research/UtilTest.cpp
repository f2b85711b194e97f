/*
 * Exercises the text form of analytics parameters, the test for a file in use, and the routine
 * that deletes a file and tries again while it is locked. The test takes real flock locks: they
 * conflict between separately opened descriptors even within one process, so it can play the busy
 * writer itself. The deletion runs as a routine on the headless runner, where RunFor moves time
 * from one attempt to the next.
 */
#include "game/research/Util.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/base/Errors.h"
#include "engine/testing/HeadlessRunner.h"
#include "tests/engine/platform/TempFolder.h"

namespace Pellaro::Utils {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::testsupport::TempFolder;

// Holds an exclusive lock on a file, as a writer that is still busy with it would.
class HeldLock {
public:
    explicit HeldLock(const fs::path& file) : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) throw std::runtime_error("cannot lock " + file.string());
    }
    ~HeldLock() { Release(); }
    // Closing the descriptor gives up the lock. Setting it to -1 lets the destructor call this
    // again after an early release without closing a number that may since belong to another file.
    void Release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

TEST(UtilTest, DictionaryStringifyWritesEachEntryInKeyOrderInLowerCase) {
    EXPECT_EQ(Util::DictionaryStringify({}), "");
    // Given out of order on purpose: the keys must come out as answer, done, question, ratio,
    // score. The capital Ɔ stays as it is, so lowering the case does not reach that letter.
    const engine::AnalyticsParameters parameters = {
        {"Question", std::string("Who SHOULD decide?")}, {"Score", 3}, {"Ratio", 1.5f}, {"Done", true}, {"Answer", std::string("ɛ Ɔ")}};
    EXPECT_EQ(Util::DictionaryStringify(parameters),
              "<b>answer</b>\t:\tɛ Ɔ\n"
              "<b>done</b>\t:\ttrue\n"
              "<b>question</b>\t:\twho should decide?\n"
              "<b>ratio</b>\t:\t1.5\n"
              "<b>score</b>\t:\t3\n");
}

TEST(UtilTest, IsFileLockedTellsAFreeFileFromOneInUseOrMissing) {
    engine::HeadlessRunner runner;
    TempFolder folder;
    const fs::path file = folder / "data.csv";
    TempFolder::Write(file, "a,b\n");
    for (const auto access : {Util::FileAccess::Read, Util::FileAccess::Write, Util::FileAccess::ReadWrite})
        EXPECT_FALSE(Util::IsFileLocked(file.string(), access));
    EXPECT_EQ(runner.Log().Count(LogLevel::Info, "Not Locked"), 3);

    HeldLock lock(file);
    EXPECT_TRUE(Util::IsFileLocked(file.string(), Util::FileAccess::Read));
    lock.Release();
    // A missing file counts as locked, so a true result does not prove that the file exists.
    EXPECT_TRUE(Util::IsFileLocked((folder / "missing.csv").string(), Util::FileAccess::Read));
    // "Locked" is also found inside "Not Locked", so the three free results are taken off again: 5
    // - 3 = 2, the held file and the missing one.
    EXPECT_EQ(runner.Log().Count(LogLevel::Info, "Locked") - runner.Log().Count(LogLevel::Info, "Not Locked"), 2);

    EXPECT_THROW(Util::IsFileLocked(folder.Path().string(), Util::FileAccess::Write), engine::InvalidOperationError);
    EXPECT_TRUE(runner.Log().Contains(LogLevel::Error, "cannot open " + folder.Path().string() + ": Is a directory"));
}

class TryDeleteTest : public ::testing::Test {
protected:
    engine::HeadlessRunner runner;
    engine::Behaviour& owner = runner.CreateWith<engine::Behaviour>("Sync");
    // Uses the runner, so it must stay declared after it; members are initialised in the order of
    // their declaration.
    fs::path file = runner.Platform().AppDataPath() / "data-X-2021-03-04.csv";
    const char* RETRY = "Could not delete data-X-2021-03-04.csv, trying again in 1 second(s) ...";

    void SetUp() override { TempFolder::Write(file, "a,b\n"); }
};

TEST_F(TryDeleteTest, AFreeFileIsDeletedAtOnce) {
    const engine::RoutineHandle routine = owner.StartRoutine(Util::TryDelete(file.string(), 10, 1));
    // A free file is gone before StartRoutine returns, with no time run: the first attempt comes
    // ahead of any wait.
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(runner.Log().Contains(LogLevel::Info, "Successfully deleted data-X-2021-03-04.csv"));
}

TEST_F(TryDeleteTest, AMissingFileIsOneWarning) {
    fs::remove(file);
    owner.StartRoutine(Util::TryDelete(file.string(), 10, 1));
    // Two intervals pass, enough for a second warning if the routine went on trying.
    runner.RunFor(2);
    EXPECT_EQ(runner.Log().Count(LogLevel::Warning, "data-X-2021-03-04.csv is already deleted"), 1);
    EXPECT_EQ(runner.Log().Lines().size(), 1u);
}

TEST_F(TryDeleteTest, AFileInUseIsTriedAgainEachIntervalUntilItIsFree) {
    HeldLock lock(file);
    owner.StartRoutine(Util::TryDelete(file.string(), 10, 1));
    // The attempts fall at 0, 1 and 2 seconds. Time stands at 0.9 and then 1.1 for the checks of
    // the first two, and at 2.2 after the release, when the third has deleted the file.
    EXPECT_EQ(runner.Log().Count(LogLevel::Info, RETRY), 1);
    runner.RunFor(0.9);
    EXPECT_EQ(runner.Log().Count(LogLevel::Info, RETRY), 1);
    runner.RunFor(0.2);
    EXPECT_EQ(runner.Log().Count(LogLevel::Info, RETRY), 2);
    lock.Release();
    runner.RunFor(1.1);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(runner.Log().Contains(LogLevel::Info, "Successfully deleted data-X-2021-03-04.csv"));
}

TEST_F(TryDeleteTest, GivesUpQuietlyAfterTriesLessOneAttempts) {
    HeldLock lock(file);
    const engine::RoutineHandle routine = owner.StartRoutine(Util::TryDelete(file.string(), 3, 1));
    // With 3 tries the attempts fall at 0 and 1 seconds, and the wait after the second still runs
    // out. So the routine is alive at 1.9 and over at 2.1, with two retry lines and nothing logged
    // about giving up.
    runner.RunFor(1.9);
    EXPECT_TRUE(routine.IsRunning());
    runner.RunFor(0.2);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_EQ(runner.Log().Count(LogLevel::Info, RETRY), 2);
    EXPECT_EQ(runner.Log().Lines().size(), 2u);
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(TryDeleteTest, ADeletionThatIsDeniedEndsTheRoutineWithTheReason) {
    fs::remove(file);
    // A folder under the file's name cannot be deleted as a file. Waiting would not change that,
    // so the routine ends on its first attempt.
    fs::create_directory(file);
    const engine::RoutineHandle routine = owner.StartRoutine(Util::TryDelete(file.string(), 10, 1));
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_EQ(runner.Log().Count(LogLevel::Info, "trying again"), 0);
    EXPECT_TRUE(runner.Log().Contains(LogLevel::Error, "Could not delete " + file.string() + ": Is a directory"));
}

}  // namespace
}  // namespace Pellaro::Utils
