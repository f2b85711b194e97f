// Feeds arbitrary bytes to the content loader as an asset file, a scene file or a template (the
// first byte chooses) of an otherwise valid pack. Whatever the bytes, loading must report problems
// and never crash, hang or touch memory it does not own.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentPack.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/TypeRegistry.h"
#include "fuzz/ScratchFolder.h"

namespace {

// The numbering has a gap: Alpha is 0, Beta 4 and Gamma 5, so an input holding 1 to 3 matches no
// enumerator.
ENGINE_ENUM(FuzzKind, Alpha, Beta = 4, Gamma)

struct FuzzRecord {
    int count = 0;
    std::vector<float> weights;
    void Fields(engine::FieldVisitor& v) {
        v.Field("count", count);
        v.Field("weights", weights);
    }
};

// Mixes plain values, engine value types, a list of records, a fixed array and asset pointers, so
// a single input file can reach many kinds of field reader.
class FuzzAsset : public engine::Asset {
public:
    bool flag = false;
    std::string text;
    FuzzKind kind = FuzzKind::Alpha;
    engine::Vector3 position;
    engine::Color color;
    engine::AnimationCurve curve;
    engine::Gradient gradient;
    std::vector<FuzzRecord> records;
    // Unlike records, this cannot grow, so an input list of another length meets a fixed size of
    // three.
    std::array<int, 3> triple{};
    // Points to the asset's own type, so an input can try to refer to base.json's asset or back to
    // itself.
    FuzzAsset* next = nullptr;
    engine::Sprite* picture = nullptr;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("flag", flag);
        v.Field("text", text);
        v.Field("kind", kind);
        v.Field("position", position);
        v.Field("color", color);
        v.Field("curve", curve);
        v.Field("gradient", gradient);
        v.Field("records", records);
        v.Field("triple", triple);
        v.Field("next", next);
        v.Field("picture", picture);
    }
};

// The component counterpart of FuzzAsset: its fields refer to a scene object, another component, a
// template and an asset, which scene and template inputs can fill in.
class FuzzBehaviour : public engine::Behaviour {
public:
    int speed = 1;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<FuzzBehaviour> peer;
    engine::TemplateRef spawn;
    FuzzAsset* data = nullptr;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("target", target);
        v.Field("peer", peer);
        v.Field("spawn", spawn);
        v.Field("data", data);
    }
};

// Builds the valid pack on the first call and returns the same folder afterwards. The types are
// registered in that same step, so they are known before the first load.
std::filesystem::path Pack() {
    static const std::filesystem::path folder = [] {
        engine::Log::SetStderrEnabled(false);
        engine::TypeRegistry::Instance().RegisterAsset<FuzzAsset>("FuzzAsset");
        engine::TypeRegistry::Instance().RegisterComponent<FuzzBehaviour>("FuzzBehaviour");
        const std::filesystem::path made = ScratchFolder::Path("content");
        std::filesystem::create_directories(made / "assets");
        std::filesystem::create_directories(made / "scenes");
        std::filesystem::create_directories(made / "templates");
        std::ofstream(made / "pack.json") << R"({"name": "fuzz", "version": "0", "firstScene": "Main", "scenes": ["Main"]})";
        // This asset and the template below are valid neighbours of the input file, giving its
        // references something that exists to point to.
        std::ofstream(made / "assets" / "base.json") << R"({"type": "FuzzAsset", "text": "base"})";
        std::ofstream(made / "templates" / "thing.json") << R"({"name": "Thing"})";
        std::ofstream(made / "scenes" / "Main.json") << R"({"objects": []})";
        return made;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Larger inputs only slow the search; the corpus's deepest seeds are within this.
    if (size == 0 || size > 1024 * 1024) return 0;
    const std::filesystem::path pack = Pack();
    const std::filesystem::path targets[] = {pack / "assets" / "input.json", pack / "scenes" / "Main.json",
                                             pack / "templates" / "input.json"};
    // The first byte modulo 3 picks the target, so 7 gives 1, the scene file. The size check above
    // guarantees that this byte exists; a one-byte input writes an empty file.
    const std::filesystem::path& target = targets[data[0] % 3];
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the pack is loaded.
    std::ofstream(target, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    {
        // The inner scope destroys the loaded result, the report and then the world before the
        // files are put back, so teardown is exercised for each input too.
        engine::World world;
        engine::ContentReport report;
        auto loaded = engine::ContentPack::Load(pack, report);
        (void)loaded;
    }
    // Puts the pack back as Pack made it, so one input cannot affect the next. An asset or
    // template input is just deleted, but pack.json names Main, so the scene must exist again.
    std::filesystem::remove(target);
    if (target.filename() == "Main.json") std::ofstream(target) << R"({"objects": []})";
    return 0;
}
