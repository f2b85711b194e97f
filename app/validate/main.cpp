// crossway-validate [PACK] [--format text|json] [--warnings-as-errors]: loads a content pack with
// the game's own loader and lists every problem, so a content author can fix them all at once;
// every media file the pack refers to is opened as the game will open it (MediaCheck). Warnings
// (what the pack still lacks but can play without: speech not yet made, a misspelt name
// placeholder, a dilemma no location offers, content nothing reaches) are listed after the problems.
// Exit status: 0 clean or warnings only, 1 problems found (or, with --warnings-as-errors, warnings),
// 2 bad usage or a pack that cannot be read at all.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <string_view>

#include "app/common/AllTypes.h"
#include "engine/base/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentPack.h"
#include "engine/data/ContentReport.h"
#include "engine/host/MediaCheck.h"
#include "engine/platform/Json.h"

namespace {

// Checks one content pack from the command line and turns what the engine reports into text or
// JSON and an exit status. The options are read first, and a bad one ends the run before anything
// is loaded. One ContentReport then goes through the whole run: ContentPack::Load fills it,
// MediaCheck adds to it when a pack came back, and both the output and the exit status are read
// from it. The counts of assets, scenes and templates are gathered beside it; JSON takes them as
// they are, while text has Summary fold them into its closing line.
const char* USAGE = "usage: crossway-validate [PACK] [--format text|json] [--warnings-as-errors]\n"
                    "  PACK                  a content pack folder (default: the bundled content)\n"
                    "  --format json         print the problems, the warnings and the summary as one JSON document\n"
                    "  --warnings-as-errors  fail (exit status 1) on warnings too, as on problems\n"
                    "exit status: 0 no problems, 1 problems (or warnings with --warnings-as-errors), 2 bad usage or unreadable pack\n";

// Builds the closing line of the text output. With one problem, no warnings, two assets of type A,
// one of type B, two scenes and no templates it gives "1 problem; 3 assets (2 A, 1 B), 2 scenes, 0
// templates". Warnings are left out at zero, whereas problems are named even then.
std::string Summary(const std::map<std::string, size_t>& counts, size_t scenes, size_t templates, size_t problems,
                    size_t warnings) {
    size_t assets = 0;
    std::string kinds;
    // The map is walked in key order, so the types come out sorted by name and the line does not
    // depend on the order of the assets in the pack.
    for (const auto& [type, count] : counts) {
        assets += count;
        if (!kinds.empty()) kinds += ", ";
        kinds += std::to_string(count) + " " + type;
    }
    std::string line = std::to_string(problems) + (problems == 1 ? " problem; " : " problems; ");
    if (warnings > 0) line += std::to_string(warnings) + (warnings == 1 ? " warning; " : " warnings; ");
    line += std::to_string(assets) + (assets == 1 ? " asset" : " assets");
    if (!kinds.empty()) line += " (" + kinds + ")";
    line += ", " + std::to_string(scenes) + (scenes == 1 ? " scene" : " scenes");
    line += ", " + std::to_string(templates) + (templates == 1 ? " template" : " templates");
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path pack = CROSSWAY_DEFAULT_CONTENT;
    bool json = false;
    bool warningsFail = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (arg == "--warnings-as-errors") {
            warningsFail = true;
        } else if (arg == "--format") {
            // With --format as the last argument, i + 1 equals argc and the test stops there,
            // before argv[i + 1] is made into a string_view.
            if (i + 1 >= argc || (std::string_view(argv[i + 1]) != "json" && std::string_view(argv[i + 1]) != "text")) {
                std::fprintf(stderr, "crossway-validate: --format takes text or json\n%s", USAGE);
                return 2;
            }
            // ++i steps over the value, which the loop would otherwise take for a pack folder on
            // its next turn.
            json = std::string_view(argv[++i]) == "json";
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "crossway-validate: unknown option %s\n%s", argv[i], USAGE);
            return 2;
        } else {
            pack = argv[i];
        }
    }
    if (!std::filesystem::is_directory(pack)) {
        std::fprintf(stderr, "crossway-validate: %s is not a folder\n", pack.c_str());
        return 2;
    }

    engine::Log::SetStderrEnabled(false);
    // Has to come before Load, which meets the asset and component types as names in the pack's
    // JSON.
    RegisterAllTypes();
    engine::ContentReport report;
    const std::unique_ptr<engine::ContentPack> loaded = engine::ContentPack::Load(pack, report);
    std::map<std::string, size_t> counts;
    size_t scenes = 0, templates = 0;
    // Load can give back no pack. The media check and the counts are then skipped and the totals
    // stay 0, but what the report holds is still printed below.
    if (loaded) {
        const engine::MediaCheck media;
        media.CheckPack(*loaded, report);
        for (const engine::Asset* asset : loaded->Assets().All()) ++counts[asset->TypeName()];
        scenes = loaded->SceneNames().size();
        templates = loaded->TemplateNames().size();
    }

    if (json) {
        nlohmann::json out;
        out["pack"] = pack.string();
        out["problems"] = nlohmann::json::array();
        for (const engine::ContentProblem& problem : report.Problems()) {
            out["problems"].push_back({{"file", problem.file}, {"path", problem.path}, {"message", problem.message}});
        }
        out["warnings"] = nlohmann::json::array();
        for (const engine::ContentProblem& warning : report.Warnings()) {
            out["warnings"].push_back({{"file", warning.file}, {"path", warning.path}, {"message", warning.message}});
        }
        out["summary"] = {{"problems", report.Count()},
                          {"warnings", report.Warnings().size()},
                          {"assets", counts},
                          {"scenes", scenes},
                          {"templates", templates}};
        std::cout << out.dump(2) << "\n";
    } else {
        for (const engine::ContentProblem& problem : report.Problems()) {
            // An empty path is dropped together with its colon: "a.json:x: error: ..." becomes
            // "a.json: error: ...".
            std::cout << problem.file << (problem.path.empty() ? "" : ":" + problem.path) << ": error: " << problem.message
                      << "\n";
        }
        for (const engine::ContentProblem& warning : report.Warnings()) {
            std::cout << warning.file << (warning.path.empty() ? "" : ":" + warning.path) << ": warning: " << warning.message
                      << "\n";
        }
        std::cout << "crossway-validate: " << pack.string() << ": "
                  << Summary(counts, scenes, templates, report.Count(), report.Warnings().size()) << "\n";
    }
    // Empty speaks for the problems alone, so this branch is for a pack with warnings and no
    // problems; with problems the last line gives 1 anyway. The note goes to stderr to keep the
    // JSON on stdout parseable.
    if (report.Empty() && warningsFail && !report.Warnings().empty()) {
        std::fprintf(stderr, "crossway-validate: failed on the warnings (--warnings-as-errors)\n");
        return 1;
    }
    return report.Empty() ? 0 : 1;
}
