// Loading a generated pack: 2,000 content assets that refer to each other and a 500-object scene
// with components and object references; the figure is the whole ContentPack::Load (which also
// checks every scene) plus building the scene into the world.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentPack.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TypeRegistry.h"
#include "engine/testing/HeadlessRunner.h"

namespace {

// Measures a full load by writing a pack to a temp folder once and loading it afresh in each
// iteration. The JSON keys and type names that MakePack writes must match the Fields methods and
// the names registered in BM_LoadPackAndScene, so a change to one side needs the other. The loop
// hands the loaded pack to SceneManager, loads the scene and steps the world once, then detaches
// the pack before it is freed. Writing and removing the folder stay outside the timed loop.
ENGINE_ENUM(BenchPlace, Home, School, Market)

struct BenchChoice {
    std::string text;
    std::vector<int> values;
    // This nested struct has no engine base class; BenchAsset hands it to Field like a plain
    // value, and its own Fields then names the inner keys.
    void Fields(engine::FieldVisitor& v) {
        v.Field("text", text);
        v.Field("values", values);
    }
};

class BenchAsset : public engine::Asset {
public:
    std::string description;
    BenchPlace place = BenchPlace::Home;
    BenchChoice first, second;
    BenchAsset* next = nullptr;
    engine::Color tint;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("description", description);
        v.Field("place", place);
        v.Field("first", first);
        v.Field("second", second);
        v.Field("next", next);
        v.Field("tint", tint);
    }
};

class BenchBehaviour : public engine::Behaviour {
public:
    float speed = 1;
    engine::Ref<engine::SceneObject> target;
    BenchAsset* data = nullptr;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("target", target);
        v.Field("data", data);
    }
};

// Returns the folder of the finished pack, which the caller must remove. The process id in the
// name keeps two runs at once apart, and a leftover folder of the same name is cleared first.
std::filesystem::path MakePack() {
    const auto folder = std::filesystem::temp_directory_path() / ("crossway-bench-pack-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "assets" / "dilemmas");
    std::filesystem::create_directories(folder / "scenes");
    // The temporary stream is closed at the end of the statement, so the file is written out
    // before the function goes on.
    std::ofstream(folder / "pack.json") << R"({"name": "bench", "version": "1", "firstScene": "Main", "scenes": ["Main"]})";
    const int assets = 2000;
    for (int file = 0; file < assets / 20; ++file) {
        std::ofstream out(folder / "assets" / "dilemmas" / ("set_" + std::to_string(file) + ".json"));
        out << "{\"assets\": [\n";
        for (int i = 0; i < 20; ++i) {
            const int index = file * 20 + i;
            // The links form one ring across the 100 files: asset 39 points to dilemmas/set_2/d40,
            // and the last one, 1999, back to dilemmas/set_0/d0.
            const int next = (index + 1) % assets;
            out << (i ? ",\n" : "") << R"({"name": "d)" << index << R"(", "type": "BenchAsset", "description": "Do you help your friend )" << index
                << R"(?", "place": "Market", "first": {"text": "Yes", "values": [5, -5, 0]}, "second": {"text": "No", "values": [-5, 5, 0]}, )"
                << R"("tint": "#80C0FFFF", "next": "dilemmas/set_)" << next / 20 << "/d" << next << "\"}";
        }
        out << "\n]}\n";
    }
    std::ofstream scene(folder / "scenes" / "Main.json");
    scene << "{\"objects\": [\n";
    for (int root = 0; root < 10; ++root) {
        scene << (root ? ",\n" : "") << R"({"name": "Group)" << root << R"(", "children": [)";
        // Ten roots with 49 children each make the 500 objects. The targets form a ring within
        // each group, Item48 pointing to Item0, and each child takes the first asset of the set
        // with its number: child 3 gets dilemmas/set_3/d60.
        for (int child = 0; child < 49; ++child) {
            scene << (child ? ", " : "") << R"({"name": "Item)" << child << R"(", "transform": {"position": [)" << child << R"(, 0]}, )"
                  << R"("components": [{"type": "BenchBehaviour", "speed": 2.5, "target": "Group)" << root << "/Item" << (child + 1) % 49
                  << R"(", "data": "dilemmas/set_)" << child << "/d" << child * 20 << "\"}]}";
        }
        scene << "]}";
    }
    scene << "\n]}\n";
    return folder;
}

void BM_LoadPackAndScene(benchmark::State& state) {
    // The benchmark library may call this function several times while it settles the iteration
    // count; the static makes the registration run only once.
    static const bool registered = [] {
        engine::TypeRegistry::Instance().RegisterAsset<BenchAsset>("BenchAsset");
        engine::TypeRegistry::Instance().RegisterComponent<BenchBehaviour>("BenchBehaviour");
        return true;
    }();
    (void)registered;
    const std::filesystem::path pack = MakePack();
    size_t assets = 0, objects = 0, problems = 0;
    // The whole body is timed, including making the runner and destroying the pack at the end of
    // each turn.
    for (auto _ : state) {
        engine::HeadlessRunner runner;
        engine::ContentReport report;
        auto loaded = engine::ContentPack::Load(pack, report);
        engine::SceneManager::SetPack(loaded.get());
        engine::SceneManager::Instance().LoadScene("Main");
        runner.Step();
        // Shown as a counter, so a generated pack that starts to load with problems is visible
        // beside the time.
        problems = report.Count();
        assets = loaded->Assets().All().size();
        objects = 0;
        // Each root counts itself and its children: 10 * (1 + 49) = 500.
        for (engine::SceneObject* root : runner.GetWorld().ActiveScene().Roots()) objects += 1 + root->ChildCount();
        // SceneManager was given a bare pointer, so it is cleared while loaded still owns the
        // pack.
        engine::SceneManager::SetPack(nullptr);
    }
    state.counters["assets"] = static_cast<double>(assets);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["problems"] = static_cast<double>(problems);
    std::filesystem::remove_all(pack);
}
BENCHMARK(BM_LoadPackAndScene)->Unit(benchmark::kMillisecond);

}  // namespace
