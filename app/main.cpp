// crossway: plays a content pack in a window, or headless for tests and screenshots.
#include <cstdio>
#include <cstring>
#include <exception>

#include "app/GameLoop.h"
#include "engine/base/Errors.h"

// Turns the command line into a run of GameLoop and an exit status: a request for help wins over
// anything else, mistakes in the options or missing paths give 2, and an exception that escapes
// the run gives 1 with its description on stderr.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Options::Usage(), stdout);
            return 0;
        }
    }
    std::string error;
    std::optional<Options> options = Options::Parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "crossway: %s\n%s", error.c_str(), Options::Usage());
        return 2;
    }
    // Checked ahead of Run, so a wrong path is reported before a window opens.
    if (!options->script.empty() && !std::filesystem::is_regular_file(options->script)) {
        std::fprintf(stderr, "crossway: the script %s is not a file\n", options->script.c_str());
        return 2;
    }
    if (!std::filesystem::is_directory(options->content)) {
        std::fprintf(stderr, "crossway: the content folder %s does not exist\n", options->content.c_str());
        return 2;
    }
    try {
        return GameLoop(std::move(*options)).Run();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "crossway: %s\n", engine::DescribeException(failure).c_str());
        return 1;
    }
}
