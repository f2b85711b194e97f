#pragma once
// The command line of crossway-research: the exports to merge (files, or folders whose *.csv files
// are taken, not descending into subfolders) and the base name of the two outputs.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace research {

struct ResearchOptions {
    std::vector<std::filesystem::path> inputs;  // the files, folders expanded in name order
    std::filesystem::path out = "merged";       // writes out + ".csv" and out + ".sqlite"

    std::filesystem::path CsvPath() const { return out.string() + ".csv"; }
    std::filesystem::path DatabasePath() const { return out.string() + ".sqlite"; }

    static const char* Usage();
    // Options from argv; on a usage mistake (an unknown option, no input, a path that is not there,
    // an output that is also an input), nullopt with the message in error; --help gives nullopt
    // with an empty error.
    static std::optional<ResearchOptions> Parse(int argc, char** argv, std::string& error);
};

}  // namespace research
