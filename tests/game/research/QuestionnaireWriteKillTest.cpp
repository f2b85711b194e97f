// A questionnaire's answers reach the table whole or not at all, even when the process dies while
// they are written: a child process writes one questionnaire and is killed at many points, before
// each row and at timed moments through the commit, and the table then holds all the rows or none.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "game/research/QuestionDAO.h"
#include "game/research/QuestionTable.h"
#include "tests/game/research/ResearchDbRig.h"

namespace researchtest {
namespace {

constexpr int QUESTIONS = 50;

class QuestionnaireWriteKillTest : public ResearchDbRig {
protected:
    QuestionnaireWriteKillTest() {
        for (int i = 0; i < QUESTIONS; ++i) {
            records.push_back(StoredAnswer("question " + std::to_string(i), std::string(200, 'p'), std::string(200, 'q')));
        }
        QuestionTable made(DATABASE, false);  // the working copy exists before any child writes
    }

    // Runs the write in a child; killBeforeRow > 0 kills it just before that row (from 1), otherwise
    // the parent kills it killAfter into the write. Returns whether the child was killed.
    bool WriteInAChild(int killBeforeRow, std::chrono::microseconds killAfter) {
        const pid_t child = fork();
        if (child == 0) {
            QuestionTable table(DATABASE, false);
            table.Open();
            int rows = 0;
            table.OnDatabaseAction.AddListener([&](const std::string& text) {
                if (text == "Adding question" && ++rows == killBeforeRow) raise(SIGKILL);
            });
            table.AddQuestions(records);
            _exit(0);
        }
        if (killBeforeRow <= 0) {
            std::this_thread::sleep_for(killAfter);
            kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status);
    }

    // Rows in the table, read by a fresh connection as the next start of the game would.
    std::int64_t Rows() {
        QuestionTable table(DATABASE, false);
        table.Open();
        Pellaro::SQLite::SQLiteReader reader = table.GetNumOfRows();
        reader.Read();
        const std::int64_t rows = reader.GetInt64(0);
        table.DeleteAllData();
        table.Close();
        return rows;
    }

    std::vector<QuestionDAO> records;
};

TEST_F(QuestionnaireWriteKillTest, AKilledWriteLeavesAllOfTheQuestionnaireOrNone) {
    int killPoints = 0, whole = 0;
    std::set<std::int64_t> seen;
    for (int row = 1; row <= QUESTIONS; ++row) {
        SCOPED_TRACE("killed before row " + std::to_string(row));
        ASSERT_TRUE(WriteInAChild(row, {}));
        ++killPoints;
        const std::int64_t rows = Rows();
        EXPECT_EQ(rows, 0);
        seen.insert(rows);
    }
    // Timed kills every 250 us, on until some writes came through whole (a slow machine takes longer).
    for (int micros = 0; micros <= 20000 || (whole < 3 && micros <= 5000000); micros += micros < 20000 ? 250 : 5000) {
        SCOPED_TRACE("killed after " + std::to_string(micros) + " us");
        const bool killed = WriteInAChild(0, std::chrono::microseconds(micros));
        killPoints += killed;
        const std::int64_t rows = Rows();
        EXPECT_TRUE(rows == 0 || rows == QUESTIONS) << rows << " rows";
        whole += rows == QUESTIONS;
        seen.insert(rows);
    }
    // Both outcomes happened, so the timed kills did fall inside the write.
    EXPECT_EQ(seen, (std::set<std::int64_t>{0, QUESTIONS}));
    RecordProperty("kill_points", killPoints);
    std::printf("%d kill points, %d of the timed writes were whole\n", killPoints, whole);
}

}  // namespace
}  // namespace researchtest
