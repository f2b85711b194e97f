// The cost of one frame of the headless world with many behaviours and running routines.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/testing/HeadlessRunner.h"

namespace {

class Ticker : public engine::Behaviour {
public:
    long long ticks = 0;
    engine::Routine Loop(int index) {
        // Half wait a frame at a time, half on a game-time wait, as screen animations do.
        while (true) {
            if (index % 2 == 0) {
                co_await engine::NextFrame();
            } else {
                co_await engine::WaitForSeconds(0.1);
            }
            ++ticks;
        }
    }

protected:
    void Update() override { ++ticks; }
};

void BM_Frame(benchmark::State& state) {
    const int behaviours = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    engine::HeadlessRunner runner;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < behaviours; ++i) {
        // Ten behaviours an object, in a shallow tree, like a screen's widgets.
        engine::SceneObject& object = runner.CreateObject("o" + std::to_string(i / 10));
        tickers.push_back(&object.AddComponent<Ticker>());
    }
    for (int i = 0; i < routines; ++i) tickers[static_cast<size_t>(i) % tickers.size()]->StartRoutine(tickers[static_cast<size_t>(i) % tickers.size()]->Loop(i));
    runner.Step();
    for (auto _ : state) runner.Step();
    state.counters["behaviours"] = behaviours;
    state.counters["routines"] = static_cast<double>(runner.GetWorld().Routines().RunningCount());
}
BENCHMARK(BM_Frame)->Args({10000, 1000})->Args({1000, 100})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
