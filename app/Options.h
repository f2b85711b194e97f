#pragma once
// The crossway program's command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct Options {
    // Window sizes a player may ask for, in pixels per side.
    static constexpr int MIN_WINDOW = 64;
    static constexpr int MAX_WINDOW = 16384;
    std::filesystem::path content = "content";
    std::optional<std::filesystem::path> dataDir;
    std::string scene;                 // empty: the pack's first scene
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool mute = false;
    std::optional<std::uint32_t> seed;
    bool headless = false;             // no window: offscreen drawing, fixed frame delta
    std::optional<long long> frames;   // stop after this many frames
    std::filesystem::path script;      // scripted play
    std::filesystem::path screenshots; // where the script's screenshots go

    static const char* Usage();
    // Options from argv; on a mistake, nullopt with the message in error.
    static std::optional<Options> Parse(int argc, char** argv, std::string& error);
};
