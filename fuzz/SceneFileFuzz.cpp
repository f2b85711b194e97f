// Feeds arbitrary bytes as the scene file of a small pack made of parts of the bundled content
// (the button template, the animation assets, the media folders linked) and a template whose list
// of calls names objects inside it (for overrides that give the list another length), with every
// engine and game type registered as the program registers them, so the game's own components'
// field lists read the scene. Whatever the bytes, loading must report problems and never crash,
// hang or touch memory it does not own.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/common/AllTypes.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/ContentReport.h"
#include "fuzz/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

void Copy(const fs::path& content, const fs::path& pack, const std::string& folder) {
    fs::create_directories((pack / folder).parent_path());
    fs::copy(content / folder, pack / folder, fs::copy_options::recursive);
}

void Link(const fs::path& content, const fs::path& pack, const std::string& folder) {
    fs::create_directory_symlink(content / folder, pack / folder);
}

const fs::path& Pack() {
    static const fs::path folder = [] {
        engine::Log::SetStderrEnabled(false);
        RegisterAllTypes();
        const fs::path content = CROSSWAY_CONTENT_DIR;
        const fs::path made = ScratchFolder::Path("scene");
        fs::create_directories(made / "scenes");
        std::ofstream(made / "pack.json") << R"({"name": "fuzz", "version": "0", "firstScene": "Main", "scenes": ["Main"]})";
        Copy(content, made, "templates/ui");
        fs::create_directories(made / "templates" / "fuzz");
        std::ofstream(made / "templates" / "fuzz" / "menu.json") << R"({"name": "Menu",
            "components": [{"type": "Button", "_onClick": [{"target": "Label", "method": "FadeIn"}]}],
            "children": [{"name": "Label", "components": [{"type": "Text"}, {"type": "TextFade"}]}]})";
        Copy(content, made, "assets/anim");
        for (const char* media : {"art", "audio", "video"}) Link(content, made, media);
        return made;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1024 * 1024) return 0;
    const fs::path& pack = Pack();
    std::ofstream(pack / "scenes" / "Main.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::World world;
    engine::ContentReport report;
    auto loaded = engine::ContentPack::Load(pack, report);
    (void)loaded;
    return 0;
}
