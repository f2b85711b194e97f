/*
 * Turns the command line into checked options in three passes: it reads the arguments, expands the
 * named folders into files, then tests the outputs against the result. The outputs come last
 * because a named folder may turn out to hold one of them. Nothing is created or written here, and
 * the first mistake found ends the parse with its message.
 */
#include "app/research/ResearchOptions.h"

#include <algorithm>
#include <string_view>
#include <system_error>

namespace research {

namespace fs = std::filesystem;

namespace {

// An output often does not exist yet, so fs::equivalent, which needs real files, is used only when
// both are there, where it also sees through links. Otherwise the resolved paths are compared.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (fs::exists(a, error) && fs::exists(b, error)) return fs::equivalent(a, b, error);
    return fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error);
}

}  // namespace

const char* ResearchOptions::Usage() {
    return "usage: crossway-research [--out BASE] INPUT...\n"
           "  INPUT       an export the game mailed (data-<device>-<yyyy-MM-dd>.csv), or a folder:\n"
           "              its .csv files are merged, in name order\n"
           "  --out BASE  write BASE.csv and BASE.sqlite (default: merged)\n"
           "Rows received twice are dropped; rows that disagree are kept and reported.\n"
           "Exit status: 0 a clean merge, 1 problems found (rows that disagree or are ambiguous,\n"
           "files that cannot be read or are not exports), 2 bad usage.\n";
}

std::optional<ResearchOptions> ResearchOptions::Parse(int argc, char** argv, std::string& error) {
    ResearchOptions options;
    std::vector<fs::path> named;
    bool outGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            error.clear();
            return std::nullopt;
        }
        if (arg == "--out") {
            // The next argument is taken as it stands, so "--out --help" sets the base name to
            // --help.
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
                error = "--out expects the base name of the outputs, e.g. --out study";
                return std::nullopt;
            }
            if (outGiven) {
                error = "--out is given twice";
                return std::nullopt;
            }
            options.out = argv[++i];
            outGiven = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        } else {
            // A lone "-" also lands here as a path, being too short to count as an option.
            named.emplace_back(arg);
        }
    }
    if (named.empty()) {
        error = "name at least one export or folder of exports to merge";
        return std::nullopt;
    }

    std::error_code failure;
    for (const fs::path& path : named) {
        if (fs::is_directory(path, failure)) {
            std::vector<fs::path> found;
            // increment(failure) puts an error in failure where ++ would throw. Testing failure
            // first ends the loop on a broken listing, which is then reported below.
            for (fs::directory_iterator entry(path, failure), end; !failure && entry != end; entry.increment(failure)) {
                if (entry->path().extension() == ".csv" && entry->is_regular_file(failure)) found.push_back(entry->path());
            }
            if (failure) {
                error = "the folder " + path.string() + " cannot be listed: " + failure.message();
                return std::nullopt;
            }
            if (found.empty()) {
                error = "the folder " + path.string() + " holds no .csv file";
                return std::nullopt;
            }
            // A directory is listed in no set order; sorting makes the order of the inputs
            // repeatable.
            std::sort(found.begin(), found.end());
            options.inputs.insert(options.inputs.end(), found.begin(), found.end());
        } else if (fs::exists(path, failure)) {
            options.inputs.push_back(path);
        } else {
            error = "there is no file or folder " + path.string();
            return std::nullopt;
        }
    }

    // "study" has no parent path, so the current folder is checked; for "results/study" it is
    // results.
    const fs::path folder = options.out.has_parent_path() ? options.out.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, failure)) {
        error = "the folder of --out, " + folder.string() + ", does not exist";
        return std::nullopt;
    }
    for (const fs::path& output : {options.CsvPath(), options.DatabasePath()}) {
        if (fs::is_directory(output, failure)) {
            error = "the output " + output.string() + " is a folder";
            return std::nullopt;
        }
        for (const fs::path& input : options.inputs) {
            // After a run with the default base, naming "." as input finds ./merged.csv, which is
            // also the output. Without this check the earlier merge would be read as an export and
            // then replaced.
            if (SameFile(input, output)) {
                error = "the output " + output.string() + " is also an input; choose another --out";
                return std::nullopt;
            }
        }
    }
    return options;
}

}  // namespace research
