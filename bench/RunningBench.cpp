// The running game's frame on the bundled scene (RunningGame) against a bare loop over the same
// scene in the same run: the same objects moved at the same speeds and wrapped at the same places,
// with the same physics and contacts, but without the game's behaviours (rules, runner, scrolling,
// chickens, the puppet's follower). Both keep the time scale at 1 and no obstacle ends the run, so
// every frame does the same work. Prints the ratio (goal: at most 1.25x).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/common/AllTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentPack.h"
#include "engine/data/ContentReport.h"
#include "engine/data/SceneManager.h"
#include "engine/host/EngineSystems.h"
#include "engine/host/FramePacer.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/character/CharacterAnimation.h"
#include "game/core/GameManager.h"
#include "game/minigames/running/CameraView.h"
#include "game/minigames/running/Chicken.h"
#include "game/minigames/running/Minigame.h"
#include "game/minigames/running/MinigamePlayer.h"
#include "game/minigames/running/SidescrollingObject.h"
#include "game/minigames/running/WorldFollower.h"

namespace {

using namespace Crossway::Minigame;

template <class T>
std::vector<T*> ComponentsIn(const engine::Scene& scene) {
    std::vector<T*> found;
    for (engine::SceneObject* root : scene.Roots()) {
        for (T* component : root->GetComponentsInChildren<T>(true)) found.push_back(component);
    }
    return found;
}

// The scene loaded into a headless world with the program's systems (no drawing), ready to run.
struct RunnerScene {
    RunnerScene() {
        RegisterAllTypes();
        engine::ContentReport report;
        pack = engine::ContentPack::Load(CROSSWAY_CONTENT_DIR, report);
        if (!pack) {
            std::fprintf(stderr, "the bundled pack does not load:\n%s\n", report.Format().c_str());
            std::exit(1);
        }
        runner = std::make_unique<engine::HeadlessRunner>();
        systems = std::make_unique<engine::EngineSystems>(runner->GetWorld(), nullptr);
        engine::SceneManager::SetPack(pack.get());
        Crossway::GameManager::MiniGameRunning = true;
        engine::SceneManager::Instance().LoadScene("RunningGame");
        Step(3);
        Minigame::Instance().TimeFactor = 0;
        for (SidescrollingObject* object : ComponentsIn<SidescrollingObject>(Scene())) {
            if (object->Owner().CompareTag(MinigamePlayer::OBSTACLE_TAG)) object->Owner().SetTag("Untagged");
            scrolling.push_back({&object->GetTransform(), object->objectSpeed});
        }
        player = &Scene().Find("Player")->GetTransform();
        playerStart = player->Position();
    }
    ~RunnerScene() { engine::SceneManager::SetPack(nullptr); }

    engine::Scene& Scene() { return runner->GetWorld().ActiveScene(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) systems->Step(engine::FramePacer::FRAME_SECONDS);
    }
    // The runner back where it started (obstacles push it) -- in both loops alike.
    void KeepPlayer() {
        if (player->Position().x < playerStart.x - 1) player->SetPosition(playerStart);
    }
    // The game's behaviours off: the bare loop moves the same objects itself.
    void DisableGame() {
        for (engine::Behaviour* behaviour : GameBehaviours()) behaviour->SetEnabled(false);
    }
    std::vector<engine::Behaviour*> GameBehaviours() {
        std::vector<engine::Behaviour*> found;
        auto add = [&found](auto list) { found.insert(found.end(), list.begin(), list.end()); };
        add(ComponentsIn<Minigame>(Scene()));
        add(ComponentsIn<MinigamePlayer>(Scene()));
        add(ComponentsIn<SidescrollingObject>(Scene()));
        add(ComponentsIn<Chicken>(Scene()));
        add(ComponentsIn<WorldFollower>(Scene()));
        add(ComponentsIn<CameraView>(Scene()));
        return found;
    }

    struct Scrolling {
        engine::Transform* transform;
        float speed;
    };
    std::unique_ptr<engine::ContentPack> pack;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<engine::EngineSystems> systems;
    std::vector<Scrolling> scrolling;
    engine::Transform* player = nullptr;
    engine::Vector3 playerStart;
};

void BM_RunnerFrame(benchmark::State& state) {
    RunnerScene scene;
    for (auto _ : state) {
        scene.Step();
        scene.KeepPlayer();
    }
    state.counters["moved"] = static_cast<double>(scene.scrolling.size());
}

void BM_BareLoopFrame(benchmark::State& state) {
    RunnerScene scene;
    scene.DisableGame();
    const float frame = static_cast<float>(engine::FramePacer::FRAME_SECONDS);
    for (auto _ : state) {
        for (const RunnerScene::Scrolling& object : scene.scrolling) {
            engine::Vector3 position = object.transform->Position();
            position.x += frame * object.speed;
            if (position.x <= -30) position.x += 90;
            object.transform->SetPosition(position);
        }
        scene.Step();
        scene.KeepPlayer();
    }
    state.counters["moved"] = static_cast<double>(scene.scrolling.size());
}

// The console table, then the runner's frame against the bare loop's (medians when repeated).
class RunningReporter : public benchmark::ConsoleReporter {
public:
    RunningReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        }
    }
    void PrintGoal() const {
        const double game = Median("BM_RunnerFrame"), bare = Median("BM_BareLoopFrame");
        if (game <= 0 || bare <= 0) return;
        const double ratio = game / bare;
        std::printf("\nrunner frame %.1f us, bare loop %.1f us, ratio %.2fx (goal at most 1.25x): %s\n", game, bare, ratio,
                    ratio <= 1.25 ? "met" : "MISSED");
    }

private:
    double Median(const std::string& name) const {
        const auto found = times_.find(name);
        if (found == times_.end() || found->second.empty()) return 0;
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RegisterBenchmark("BM_RunnerFrame", BM_RunnerFrame)->Unit(benchmark::kMicrosecond)->MinTime(2);
    benchmark::RegisterBenchmark("BM_BareLoopFrame", BM_BareLoopFrame)->Unit(benchmark::kMicrosecond)->MinTime(2);
    RunningReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintGoal();
    benchmark::Shutdown();
    return 0;
}
