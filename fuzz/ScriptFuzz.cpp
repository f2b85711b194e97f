// Feeds arbitrary bytes to the script reader as a script's text. Whatever the bytes, reading must
// give the steps or refuse with an ArgumentError naming the line, and the steps it gives must be in
// line order, each with its line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Errors.h"
#include "engine/script/Script.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1024 * 1024) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const engine::Script script = engine::Script::Parse(text, "fuzz.jsonl");
        int previous = 0;
        for (const engine::ScriptStep& step : script.Steps()) {
            FuzzCheck(step.line > previous, "steps are in line order, one per line");
            FuzzCheck(!step.source.empty(), "a step keeps the line it was read from");
            previous = step.line;
            (void)step.target.Describe();
            (void)step.to.Describe();
        }
    } catch (const engine::ArgumentError& error) {
        FuzzCheck(std::string(error.what()).rfind("fuzz.jsonl:", 0) == 0, "a refusal names the script and line");
    }
    return 0;
}
