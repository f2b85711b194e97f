// The research database on the prepared file the build makes: writing one 50-question
// questionnaire with AddQuestions (goal: within one frame, 16 ms), and the CSV export of 10,000 and
// 100,000 rows with SaveTableAsCSV against `sqlite3 -csv` reading the same database file into a
// file in the same folder. All figures are wall-clock time; after the run the export / sqlite3
// ratio of each size is printed (goal: at most 1.0x).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/FakePlatform.h"
#include "game/research/QuestionDAO.h"
#include "game/research/QuestionTable.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* DATABASE = "pellaro.sqlite";
constexpr int QUESTIONNAIRE = 50;
constexpr int EXPORT_SIZES[] = {10000, 100000};

// A fake platform whose assets folder is the content pack (the prepared database) and whose app
// data folder is a fresh temp folder holding the working copy; the log stays off stderr.
struct ResearchRig {
    ResearchRig() {
        engine::Log::SetStderrEnabled(false);
        platform.SetAssetsPath(CROSSWAY_CONTENT_DIR);
        engine::Platform::SetCurrent(&platform);
    }
    engine::FakePlatform platform;
};

ResearchRig& Rig() {
    static ResearchRig rig;
    return rig;
}

// A played questionnaire's record; every 7th free answer has a comma, quotes and a line break, and
// every 11th has Krio letters, so the export drops line breaks and copies multi-byte text.
QuestionDAO Record(int index) {
    QuestionDAO record;
    record.date = "2024-05-1" + std::to_string(index % 10) + " 09:41:" + std::to_string(10 + index % 50);
    record.timePlayed = std::to_string(120 + index % 3600) + ".25";
    record.sessionId = "3f2b9c1e-7a44-4c1d-9e0b-" + std::to_string(100000000000LL + index / QUESTIONNAIRE);
    record.chapter = "Chapter" + std::to_string(1 + index % 4);
    record.userId = "pellarofriend" + std::to_string(index / 500);
    record.questionIdentifier = "Chapter" + std::to_string(1 + index % 4) + ".Question" + std::to_string(index % QUESTIONNAIRE);
    record.preAnswer = std::to_string(1 + index % 5);
    if (index % 7 == 0) {
        record.postAnswer = "I would ask my friend, \"are you hurt?\"\nand then tell a teacher";
    } else if (index % 11 == 0) {
        record.postAnswer = "ɛ go bɛtɛ, a tɔk am";
    } else {
        record.postAnswer = std::to_string(1 + (index * 3) % 5);
    }
    return record;
}

std::vector<QuestionDAO> Records(int first, int count) {
    std::vector<QuestionDAO> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) records.push_back(Record(first + i));
    return records;
}

std::int64_t Rows(QuestionTable& table) {
    Pellaro::SQLite::SQLiteReader reader = table.GetNumOfRows();
    reader.Read();
    return reader.GetInt64(0);
}

// Leaves the table holding exactly rows records, refilling it in one transaction when it does not.
void FillTable(QuestionTable& table, int rows) {
    if (Rows(table) == rows) return;
    table.DeleteAllData();
    table.AddQuestions(Records(0, rows));
}

std::size_t LineCount(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return static_cast<std::size_t>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// Runs `sqlite3 -csv database "SELECT * FROM questions"` with its output in output; "" when it
// exited 0, otherwise what went wrong.
std::string RunSqlite3(const fs::path& database, const fs::path& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = "sqlite3", csv = "-csv", file = database.string(), query = "SELECT * FROM questions";
    char* argv[] = {program.data(), csv.data(), file.data(), query.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return "sqlite3 cannot be started (" + std::string(std::strerror(spawned)) + "); scripts/setup installs it";
    int status = 0;
    if (waitpid(child, &status, 0) != child) return "sqlite3 could not be waited for";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "sqlite3 failed on " + file + " (status " + std::to_string(status) + ")";
    return "";
}

void BM_WriteQuestionnaire(benchmark::State& state) {
    QuestionTable table(DATABASE, true);
    table.Open();
    const std::vector<QuestionDAO> questionnaire = Records(0, QUESTIONNAIRE);
    for (auto _ : state) table.AddQuestions(questionnaire);
    state.SetItemsProcessed(state.iterations() * QUESTIONNAIRE);
    table.Close();
}

void BM_ExportCSV(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    QuestionTable table(DATABASE, false);
    table.Open();
    FillTable(table, rows);
    const fs::path output = Rig().platform.AppDataPath() / "answers.csv";
    for (auto _ : state) table.SaveTableAsCSV(output);
    table.Close();
    // The header, one line per row and the closing empty line.
    if (LineCount(output) != static_cast<std::size_t>(rows) + 2) state.SkipWithError("the export does not hold every row");
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(output)));
}

void BM_Sqlite3CSV(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    QuestionTable table(DATABASE, false);
    table.Open();
    FillTable(table, rows);
    table.Close();
    const fs::path output = Rig().platform.AppDataPath() / "sqlite3.csv";
    for (auto _ : state) {
        if (const std::string failure = RunSqlite3(table.PersistentPath(), output); !failure.empty()) {
            state.SkipWithError(failure.c_str());
            break;
        }
    }
    // sqlite3 -csv writes no header, ends each row with "\n" and keeps the line breaks of
    // the answers (the only text of Record that has any) inside quotes.
    std::size_t lines = static_cast<std::size_t>(rows);
    for (const QuestionDAO& record : Records(0, rows)) {
        lines += static_cast<std::size_t>(std::count(record.postAnswer.begin(), record.postAnswer.end(), '\n'));
    }
    if (!state.error_occurred() && LineCount(output) != lines) {
        state.SkipWithError("sqlite3 did not write every row");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The console table, and afterwards the goal lines: the questionnaire write against one frame and
// each size's export / sqlite3 ratio (the median when the run repeats).
class ResearchReporter : public benchmark::ConsoleReporter {
public:
    ResearchReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.function_name + "/" + run.run_name.args;
            const double milliseconds = run.GetAdjustedRealTime() * ToMilliseconds(run.time_unit);
            if (run.run_type == Run::RT_Iteration) {
                times_[name].push_back(milliseconds);
            } else if (run.aggregate_name == "median") {
                medians_[name] = milliseconds;
            }
        }
    }

    void PrintGoals() const {
        std::printf("\n");
        if (const std::optional<double> write = Median("BM_WriteQuestionnaire/")) {
            std::printf("write %d questions: %.3f ms (goal under one frame, 16 ms): %s\n", QUESTIONNAIRE, *write,
                        *write < 16.0 ? "met" : "MISSED");
        }
        for (const int rows : EXPORT_SIZES) {
            const std::optional<double> ours = Median("BM_ExportCSV/" + std::to_string(rows));
            const std::optional<double> theirs = Median("BM_Sqlite3CSV/" + std::to_string(rows));
            if (!ours || !theirs) continue;
            const double ratio = *ours / *theirs;
            std::printf("export %d rows: %.2f ms, sqlite3 -csv: %.2f ms, ratio %.2fx (goal at most 1.0x): %s\n", rows,
                        *ours, *theirs, ratio, ratio <= 1.0 ? "met" : "MISSED");
        }
    }

private:
    static double ToMilliseconds(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return 1e-6;
            case benchmark::kMicrosecond: return 1e-3;
            case benchmark::kMillisecond: return 1.0;
            case benchmark::kSecond: return 1e3;
        }
        return 1.0;
    }

    // The run's own median when it reported aggregates, else the median of its repetitions.
    std::optional<double> Median(const std::string& name) const {
        if (auto reported = medians_.find(name); reported != medians_.end()) return reported->second;
        auto found = times_.find(name);
        if (found == times_.end() || found->second.empty()) return std::nullopt;
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }

    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Rig();
    benchmark::RegisterBenchmark("BM_WriteQuestionnaire", BM_WriteQuestionnaire)->Unit(benchmark::kMillisecond)->UseRealTime();
    // Each export next to sqlite3 on the same rows, so the table is filled once per size.
    for (const int rows : EXPORT_SIZES) {
        benchmark::RegisterBenchmark("BM_ExportCSV", BM_ExportCSV)->Arg(rows)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("BM_Sqlite3CSV", BM_Sqlite3CSV)->Arg(rows)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    ResearchReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintGoals();
    benchmark::Shutdown();
    return 0;
}
