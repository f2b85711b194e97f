// crossway-research run as a researcher runs it, on the hand-written exports in
// tests/fixtures/research: a folder with one export received twice, an export that disagrees, one
// re-saved in another layout; its outputs, messages and exit status.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// The paths below build on each other, so their order matters: FIXTURES must be initialized before
// INBOX, and INBOX before the two files.
const fs::path FIXTURES = RESEARCH_FIXTURES;
const fs::path INBOX = FIXTURES / "inbox";
const fs::path ORIGINAL = INBOX / "data-phone-a-2021-03-04.csv";
// The same export under the name a second download gets; the space and parentheses also need the
// quoting done by Quoted.
const fs::path COPY = INBOX / "data-phone-a-2021-03-04 (1).csv";

// What one run of the tool left behind: its exit status, or -1 when there was none to read, and
// the full text of both output streams.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Binary mode keeps the bytes as they are, so comparisons cover line ends too. A file that cannot
// be opened reads as "".
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Quoted(const std::string& arg) {
    std::string quoted = "'";
    // Inside single quotes the shell takes each character literally except the single quote. That
    // one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Gives each test an empty folder of its own for inputs, outputs and captured streams, and runs
// the real tool through the shell.
class MergeTool : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep tests that run at the same time apart.
        dir = fs::temp_directory_path() / ("crossway-research-" + std::to_string(::getpid()) + "-" + test->name());
        // Clears what an earlier process with the same id may have left, for instance after a
        // crash that skipped TearDown.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the tool with args and waits for it to end. A later call in the same test overwrites
    // the captured streams of the one before, so the texts are read into the Result at once.
    Result Merge(const std::vector<std::string>& args) {
        std::string command = Quoted(CROSSWAY_RESEARCH_TOOL);
        for (const std::string& arg : args) command += " " + Quoted(arg);
        command += " >" + Quoted((dir / "stdout").string()) + " 2>" + Quoted((dir / "stderr").string());
        const int result = std::system(command.c_str());
        Result run;
        // std::system returns a wait status, not the exit code, so it has to be unpacked: an exit
        // with 2 is typically stored as 512. A result of -1, when no shell could be started, does
        // not count as a normal exit and stays -1.
        run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
        run.out = ReadFile(dir / "stdout");
        run.err = ReadFile(dir / "stderr");
        return run;
    }

    fs::path dir;
};

// Every row of the questions table in rowid order, its columns joined by "|".
std::vector<std::string> DatabaseRows(const fs::path& file) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, and it must still be closed;
        // closing a null handle does nothing.
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << file;
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * FROM questions ORDER BY rowid", -1, &statement, nullptr) != SQLITE_OK) {
        // After a failed prepare the statement is null: the loop is skipped, finalizing null does
        // nothing, and the database is still closed.
        ADD_FAILURE() << sqlite3_errmsg(db);
    }
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            if (c > 0) row += "|";
            if (c == 1) {
                // The type must be asked for before sqlite3_column_text, which may convert the
                // value and leave the type undefined. Column 1 is the id, because the device
                // stands in column 0.
                EXPECT_EQ(sqlite3_column_type(statement, c), SQLITE_INTEGER) << "the id column";
            }
            const unsigned char* text = sqlite3_column_text(statement, c);
            // An SQL NULL is written as NULL so that it differs from an empty answer, which shows
            // as nothing between two bars.
            row += text != nullptr ? reinterpret_cast<const char*>(text) : "NULL";
        }
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The merged layout differs from an export: the device comes first, quotes inside a value are
// doubled, no comma follows the last field and no empty line ends the file. So Ama "Mimi is
// written as "Ama ""Mimi".
const char* MERGED_INBOX =
    "device,id,date,session_id,chapter,user_id,question,pre_answer,post_answer,time_played\n"
    "\"phone-a\",\"1\",\"2021-03-04 15:06:07\",\"s1\",\"Chapter1\",\"u1\",\"How old are you?\",\"12\",\"13\",\"93.4561234\"\n"
    "\"phone-a\",\"2\",\"2021-03-04 15:06:07\",\"s1\",\"Chapter1\",\"u1\",\"Is it \"\"fine\"\" to say no?\",\"Yes, always\","
    "\"Yes, always\",\"93.4561234\"\n"
    "\"phone-a\",\"3\",\"2021-03-04 15:06:08\",\"s1\",\"Chapter1\",\"u1\",\"Name a friend\",\"\",\"Ama \"\"Mimi\",\"93.5\"\n"
    "\"phone-b\",\"1\",\"2021-03-05 09:00:00\",\"s2\",\"Chapter1\",\"u2\",\"How old are you?\",\"14\",\"\",\"12\"\n"
    "\"phone-b\",\"2\",\"2021-03-05 09:00:00\",\"s2\",\"Chapter1\",\"u2\",\"Name a friend\",\"Kofi\",\"Kofi\",\"12\"\n";

TEST_F(MergeTool, AFolderWithAFileReceivedTwiceMergesCleanIntoCsvAndSqlite) {
    // The inbox holds 8 rows in all, of which 3 are repeats, leaving 5. Of the three rows of
    // phone-a one lacks the pre answer, hence 2 pre answers, 3 post answers and 2 pairs.
    const Result run = Merge({INBOX.string(), "--out", (dir / "study").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // Repeated rows are mentioned in the normal output and are no problem: the error stream stays
    // empty and the status 0.
    EXPECT_EQ(run.err, "");
    EXPECT_THAT(run.out, HasSubstr("Merged 5 rows from 4 files into " + (dir / "study.csv").string() + " and " +
                                   (dir / "study.sqlite").string() + "; 3 rows received twice were dropped."));
    EXPECT_THAT(run.out, HasSubstr("device   session  chapter   rows  pre answers  post answers  pairs\n"
                                   "phone-a  s1       Chapter1     3            2             3      2\n"
                                   "phone-b  s2       Chapter1     2            2             1      1\n"
                                   "total                          5            4             4      3\n"));
    EXPECT_EQ(ReadFile(dir / "study.csv"), MERGED_INBOX);
    EXPECT_THAT(DatabaseRows(dir / "study.sqlite"),
                ::testing::ElementsAre(
                    "phone-a|1|2021-03-04 15:06:07|s1|Chapter1|u1|How old are you?|12|13|93.4561234",
                    "phone-a|2|2021-03-04 15:06:07|s1|Chapter1|u1|Is it \"fine\" to say no?|Yes, always|Yes, always|93.4561234",
                    "phone-a|3|2021-03-04 15:06:08|s1|Chapter1|u1|Name a friend||Ama \"Mimi|93.5",
                    "phone-b|1|2021-03-05 09:00:00|s2|Chapter1|u2|How old are you?|14||12",
                    "phone-b|2|2021-03-05 09:00:00|s2|Chapter1|u2|Name a friend|Kofi|Kofi|12"));
    // Outputs are first written under a temporary name beside the final one, so a finished run
    // must leave no such name in the folder.
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_THAT(entry.path().filename().string(), Not(HasSubstr(".tmp-"))) << "a temporary file is left";
    }
}

TEST_F(MergeTool, TwoCopiesOfOneFileGiveTheRowsOfOne) {
    ASSERT_EQ(Merge({ORIGINAL.string(), "--out", (dir / "one").string()}).status, 0);
    const Result run = Merge({ORIGINAL.string(), COPY.string(), "--out", (dir / "two").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("Merged 3 rows from 2 files"));
    EXPECT_THAT(run.out, HasSubstr("3 rows received twice were dropped"));
    EXPECT_EQ(ReadFile(dir / "two.csv"), ReadFile(dir / "one.csv"));
    // The databases are compared by their rows, while the CSV files above must agree byte for
    // byte.
    EXPECT_EQ(DatabaseRows(dir / "two.sqlite"), DatabaseRows(dir / "one.sqlite"));
    // Without this count, two runs that both wrote no rows would pass the comparison.
    EXPECT_EQ(DatabaseRows(dir / "two.sqlite").size(), 3u);
}

TEST_F(MergeTool, RowsThatDisagreeAreReportedWithBothFilesAndLinesAndKept) {
    const fs::path other = FIXTURES / "disagree" / "data-phone-a-2021-03-06.csv";
    const Result run = Merge({ORIGINAL.string(), other.string(), "--out", (dir / "study").string()});
    // Status 1 reports that problems were found, although the outputs have been written.
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("rows disagree: device \"phone-a\", session \"s1\", question \"How old are you?\", "
                                   "date 2021-03-04 15:06:07: " + ORIGINAL.string() +
                                   ":2 has pre answer \"12\" and post answer \"13\", " + other.string() +
                                   ":2 has pre answer \"12\" and post answer \"14\"; both rows are kept"));
    EXPECT_THAT(run.err, HasSubstr("1 problem found"));
    // The original brings three rows, and the disagreeing one is added as the fourth instead of
    // replacing its partner.
    EXPECT_EQ(DatabaseRows(dir / "study.sqlite").size(), 4u);
}

TEST_F(MergeTool, AFileInAnotherLayoutIsRefusedWithItsLineAndTheRestMerged) {
    const fs::path other = FIXTURES / "other_layout" / "data-phone-e-2021-03-04.csv";
    // The file to be refused is named first, which shows that the tool goes on to the next input
    // after a refusal.
    const Result run = Merge({other.string(), ORIGINAL.string(), "--out", (dir / "study").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr(other.string() + ":2: field 1 does not start with a double quote"));
    EXPECT_THAT(run.err, HasSubstr("the file is left out of the merge"));
    EXPECT_THAT(run.out, HasSubstr("Merged 3 rows from 1 file into"));
    EXPECT_EQ(DatabaseRows(dir / "study.sqlite").size(), 3u);
}

TEST_F(MergeTool, AnAmbiguousRowIsMergedAndReported) {
    // The pre answer ends in `",`, so the line also splits with the question ending there.
    std::ofstream(dir / "data-x-2021-03-04.csv")
        << "id,date,session_id,chapter,user_id,question,pre_answer,post_answer,time_played\n"
           "\"1\",\"2021-03-04 15:06:07\",\"s1\",\"c\",\"u1\",\"q\",\"say \",\",\"b\",\"1\",\n\n";
    // The stream that wrote the file was a temporary, closed at the end of its statement, so the
    // file is complete before the tool starts. Its answers read either as say ", and b or as say
    // with a space and ,"b.
    const Result run = Merge({(dir / "data-x-2021-03-04.csv").string(), "--out", (dir / "study").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr((dir / "data-x-2021-03-04.csv").string() +
                                   ":2: a value holds \",\" beside a double quote, so this line splits into nine "
                                   "fields in more than one way"));
    EXPECT_EQ(DatabaseRows(dir / "study.sqlite").size(), 1u);
}

TEST_F(MergeTool, AFileNotNamedAsAnExportIsRefused) {
    // The content is a valid export, so the name alone causes the refusal.
    fs::copy_file(ORIGINAL, dir / "answers.csv");
    const Result run = Merge({(dir / "answers.csv").string(), "--out", (dir / "study").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr((dir / "answers.csv").string() + ": the file name is not data-<device>-<yyyy-MM-dd>.csv"));
}

// Mistakes in the command line give status 2 and the usage text, apart from status 1 for problems
// in the data or in writing.
TEST_F(MergeTool, UsageMistakesExitTwoAndAnInputIsNeverAnOutput) {
    const std::string out = (dir / "study").string();
    fs::copy_file(ORIGINAL, dir / "data-x-2021-03-04.csv");
    const std::string before = ReadFile(dir / "data-x-2021-03-04.csv");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // In the last two cases --out plus .csv names the input file itself. One reaches that input
    // through its folder, the other spells the output with an extra "." in the path, so comparing
    // the two paths as plain strings would miss it.
    const std::vector<Case> cases = {
        {{}, "name at least one export or folder of exports to merge"},
        {{"--colour", "blue", ORIGINAL.string()}, "unknown option --colour"},
        {{ORIGINAL.string(), "--out"}, "--out expects the base name of the outputs"},
        {{(dir / "missing.csv").string()}, "there is no file or folder " + (dir / "missing.csv").string()},
        {{(FIXTURES / "disagree").string(), "--out", (dir / "no" / "study").string()}, "the folder of --out"},
        {{dir.string(), "--out", (dir / "data-x-2021-03-04").string()}, "is also an input; choose another --out"},
        {{(dir / "data-x-2021-03-04.csv").string(), "--out", (dir / "." / "data-x-2021-03-04").string()},
         "is also an input"},
    };
    for (const Case& c : cases) {
        const Result run = Merge(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_THAT(run.err, HasSubstr("usage: crossway-research"));
    }
    // The input must hold the same bytes after all the runs, including those that named it as
    // their output.
    EXPECT_EQ(ReadFile(dir / "data-x-2021-03-04.csv"), before);
    EXPECT_FALSE(fs::exists(dir / "study.csv"));
}

TEST_F(MergeTool, AnOutputThatCannotBeWrittenLeavesTheOldOne) {
    // The final name fits a folder entry; the temporary name beside it does not.
    const fs::path out = dir / std::string(243, 's');
    const fs::path csv = out.string() + ".csv";
    std::ofstream(csv) << "old\n";
    const Result run = Merge({ORIGINAL.string(), "--out", out.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("cannot create " + csv.string() + ".tmp-XXXXXX: "));
    EXPECT_THAT(run.err, HasSubstr("nothing was written under that name"));
    // The final name is not touched before the temporary file is complete, so the earlier content
    // survives the failed run.
    EXPECT_EQ(ReadFile(csv), "old\n");
}

}  // namespace
