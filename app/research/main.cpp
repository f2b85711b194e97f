// crossway-research [--out BASE] INPUT...: merges the questions exports that the study received by
// mail (from many phones, some more than once) into BASE.csv and BASE.sqlite, with the device each
// row came from; drops rows received twice, reports rows that disagree, and prints how many rows and
// answers each device, session and chapter gave. docs/research.md tells how to read the outputs.
// Exit status: 0 a clean merge, 1 problems found (the outputs are still written from what could be
// read), 2 bad usage.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/research/ExportError.h"
#include "app/research/ExportMerge.h"
#include "app/research/ExportReader.h"
#include "app/research/MergedCsvWriter.h"
#include "app/research/MergedDatabaseWriter.h"
#include "app/research/ResearchOptions.h"
#include "app/research/SummaryTable.h"

namespace {

using research::ExportRow;

void Problem(const std::string& message) { std::fprintf(stderr, "crossway-research: %s\n", message.c_str()); }

std::string Answers(const ExportRow& row) {
    return row.Where() + " has pre answer \"" + row[ExportRow::PRE_ANSWER] + "\" and post answer \"" +
           row[ExportRow::POST_ANSWER] + "\"";
}

std::string Plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<research::ResearchOptions> options = research::ResearchOptions::Parse(argc, argv, error);
    if (!options) {
        if (error.empty()) {
            std::fputs(research::ResearchOptions::Usage(), stdout);
            return 0;
        }
        Problem(error);
        std::fputs(research::ResearchOptions::Usage(), stderr);
        return 2;
    }

    std::size_t problems = 0;
    std::size_t read = 0;
    research::ExportMerge merge;
    for (const std::filesystem::path& input : options->inputs) {
        try {
            const std::vector<ExportRow> rows = research::ExportReader::Read(input);
            for (const ExportRow& row : rows) {
                if (!row.ambiguous) continue;
                Problem(row.Where() + ": a value holds \",\" beside a double quote, so this line splits into nine "
                                      "fields in more than one way; it was read with each field ending at the "
                                      "first place it can: check the row against the device's data");
                ++problems;
            }
            merge.Add(rows);
            ++read;
        } catch (const research::ExportError& refused) {
            Problem(std::string(refused.what()) + "; the file is left out of the merge");
            ++problems;
        }
    }

    for (const research::ExportMerge::Disagreement& pair : merge.Disagreements()) {
        const ExportRow& first = merge.Rows()[pair.first];
        const ExportRow& second = merge.Rows()[pair.second];
        Problem("rows disagree: device \"" + first.device + "\", session \"" + first[ExportRow::SESSION_ID] +
                "\", question \"" + first[ExportRow::QUESTION] + "\", date " + first[ExportRow::DATE] + ": " +
                Answers(first) + ", " + Answers(second) + "; both rows are kept");
        ++problems;
    }

    try {
        research::MergedCsvWriter::Write(options->CsvPath(), merge.Rows());
        research::MergedDatabaseWriter::Write(options->DatabasePath(), merge.Rows());
    } catch (const std::exception& failure) {
        Problem(std::string(failure.what()) + "; nothing was written under that name");
        return 1;
    }

    std::printf("Merged %s from %s into %s and %s; %s received twice %s dropped.\n",
                Plural(merge.Rows().size(), "row", "rows").c_str(), Plural(read, "file", "files").c_str(),
                options->CsvPath().c_str(), options->DatabasePath().c_str(),
                Plural(merge.Dropped(), "row", "rows").c_str(), merge.Dropped() == 1 ? "was" : "were");
    std::fputs(research::SummaryTable::Text(merge.Summary()).c_str(), stdout);
    if (problems > 0) Problem(Plural(problems, "problem", "problems") + " found; see above");
    return problems > 0 ? 1 : 0;
}
