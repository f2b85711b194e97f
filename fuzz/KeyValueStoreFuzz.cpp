// Feeds arbitrary bytes to the key-value store as its file. Loading must never crash; whatever it
// kept, a set of each kind (one of them over a key the file held, when it held one), the save it
// makes and a reload of the file must give back exactly the keys and values the store then had.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using Contents = std::map<std::string, std::variant<std::string, int>>;

Contents Read(const engine::KeyValueStore& store) {
    Contents contents;
    for (const std::string& key : store.Keys()) {
        // A key holds one kind: the string default marks a key that holds an int.
        const std::string unset = "\x01 not a string";
        const std::string text = store.GetString(key, unset);
        if (text == unset) {
            contents.emplace(key, store.GetInt(key));
        } else {
            contents.emplace(key, text);
        }
    }
    return contents;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1024 * 1024) return 0;
    static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const fs::path file = ScratchFolder::Path("key_value") / "store.json";
    std::error_code ignored;
    fs::remove(engine::KeyValueStore::DamagedPathFor(file), ignored);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Contents expected;
    {
        engine::KeyValueStore store(file);
        const std::vector<std::string> loaded = store.Keys();
        store.SetString("fuzz.text", "k\xC3\xA9y \"quoted\"\n");
        store.SetInt(loaded.empty() ? "fuzz.number" : loaded.front(), -2147483647 - 1);
        expected = Read(store);
    }
    fs::remove(engine::KeyValueStore::DamagedPathFor(file), ignored);
    const engine::KeyValueStore reloaded(file);
    FuzzCheck(!fs::exists(engine::KeyValueStore::DamagedPathFor(file)), "the file the store saved loads undamaged");
    FuzzCheck(Read(reloaded) == expected, "a reload gives back every key and value the store had when it saved");
    return 0;
}
