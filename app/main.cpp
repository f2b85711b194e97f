// crossway: plays a content pack. It refuses a broken pack with the list of its problems, loads
// the pack's first scene and, until the window arrives, runs the engine's headless demo in it: a
// puppet walks a route on game time, the game pauses on real time, and the run is counted in the
// key-value store and sent as an analytics event.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/demo/DemoPause.h"
#include "app/demo/DemoWalker.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/SceneManager.h"
#include "engine/math/Random.h"
#include "engine/platform/DesktopPlatform.h"

namespace {

const char* USAGE =
    "usage: crossway [--content DIR] [--scene NAME] [--data-dir DIR] [--seed N] [--seconds S]\n"
    "  --content DIR   the content pack to play (default: content)\n"
    "  --scene NAME    start in this scene instead of the pack's first one\n"
    "  --data-dir DIR  where the game keeps its data (default: $XDG_DATA_HOME/crossway)\n"
    "  --seed N        fix the random seed\n"
    "  --seconds S     how long the headless demo runs, in game seconds (default: 8)\n";

struct Options {
    std::filesystem::path content = "content";
    std::string scene;
    std::optional<std::filesystem::path> dataDir;
    std::optional<unsigned long> seed;
    double seconds = 8;
};

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            std::exit(0);
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "crossway: %s needs a value\n%s", argv[i], USAGE);
            return std::nullopt;
        }
        const std::string value = argv[++i];
        try {
            if (arg == "--content") {
                options.content = value;
            } else if (arg == "--scene") {
                options.scene = value;
            } else if (arg == "--data-dir") {
                options.dataDir = value;
            } else if (arg == "--seed") {
                options.seed = std::stoul(value);
            } else if (arg == "--seconds") {
                options.seconds = std::stod(value);
            } else {
                std::fprintf(stderr, "crossway: unknown option %s\n%s", argv[i - 1], USAGE);
                return std::nullopt;
            }
        } catch (const std::logic_error&) {
            std::fprintf(stderr, "crossway: %s expects a number, not \"%s\"\n", argv[i - 1], value.c_str());
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) return 2;
    if (!std::filesystem::is_directory(options->content)) {
        std::fprintf(stderr, "crossway: the content folder %s does not exist\n", options->content.c_str());
        return 2;
    }
    engine::ContentReport report;
    const std::unique_ptr<engine::ContentPack> pack = engine::ContentPack::Load(options->content, report);
    if (!pack || !report.Empty()) {
        std::fprintf(stderr, "crossway: the content pack %s cannot be played; fix these %zu problems:\n%s",
                     options->content.c_str(), report.Count(), report.Format().c_str());
        return 1;
    }
    try {
        engine::DesktopPlatform platform(options->dataDir, options->content);
        engine::Platform::SetCurrent(&platform);
        if (options->seed) engine::Random::InitState(static_cast<std::uint32_t>(*options->seed));

        const int runs = platform.Prefs().GetInt("demo_runs") + 1;
        platform.Prefs().SetInt("demo_runs", runs);
        engine::Log::Info("Crossway headless demo, run " + std::to_string(runs) + "; data in " +
                          platform.AppDataPath().string());

        engine::World world;
        engine::SceneManager::SetPack(pack.get());
        engine::SceneManager::Instance().LoadScene(options->scene.empty() ? pack->FirstScene() : options->scene);
        world.Step(0);
        engine::Log::Info("Scene \"" + engine::SceneManager::Instance().ActiveSceneName() + "\" of " + pack->Name() + " " +
                          pack->Version() + " loaded with " + std::to_string(world.ActiveScene().RootCount()) + " root objects");

        auto& puppet = world.CreateObject("Puppet");
        auto& walker = puppet.AddComponent<DemoWalker>(
            std::vector<engine::Vector3>{{2, 0, 0}, {2, 1.5f, 0}, {0, 1.5f, 0}, {0, 0, 0}}, 1.5f);
        world.CreateObject("Overlay").AddComponent<DemoPause>(3.0, 1.5);

        const double frame = 1.0 / 60.0;
        while (engine::Time::GameTime() < options->seconds) world.Step(frame);

        engine::AnalyticsParameters parameters{{"arrivals", walker.Arrivals()}, {"run", runs}};
        const engine::AnalyticsResult result = platform.GetAnalytics().CustomEvent("demo_run", parameters);
        engine::Log::Info(std::string("(Analytics) demo_run: <i>") + engine::AnalyticsResultName(result) + "</i>");
        std::printf("demo finished: %lld frames, %.2f s game time, %.2f s real time, %d arrivals\n",
                    engine::Time::FrameCount(), engine::Time::GameTime(), engine::Time::UnscaledTime(),
                    walker.Arrivals());
        engine::Platform::SetCurrent(nullptr);
        engine::SceneManager::SetPack(nullptr);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "crossway: %s\n", engine::DescribeException(error).c_str());
        return 1;
    }
}
