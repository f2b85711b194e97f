/*
 * Turns the command line into an Options value in one pass from left to right: switches set a
 * flag, the other options take the next argument as their value. The first mistake ends the pass
 * with a message and no options, so a half-filled value never reaches the caller. Of a repeated
 * option the last one counts.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdio>
#include <string_view>

const char* Options::Usage() {
    return "usage: crossway [options]\n"
           "  --content DIR      the content pack to play (default: content)\n"
           "  --scene NAME       start in this scene instead of the pack's first one\n"
           "  --data-dir DIR     where the game keeps its data (default: $XDG_DATA_HOME/crossway)\n"
           "  --window WxH       window size in pixels (default: 1280x720)\n"
           "  --fullscreen       fill the screen\n"
           "  --mute             play without sound\n"
           "  --seed N           fix the random seed\n"
           "  --headless         no window: draw offscreen with a fixed frame delta of 1/60 s\n"
           "  --frames N         stop after N frames\n"
           "  --script FILE      play a script of steps (see engine/script/Script.h)\n"
           "  --screenshots DIR  where the script's screenshots are written\n";
}

std::optional<Options> Options::Parse(int argc, char** argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--fullscreen") {
            options.fullscreen = true;
            continue;
        }
        if (arg == "--mute") {
            options.mute = true;
            continue;
        }
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        // Decided before a value is fetched, so an unknown name and a known one without its value
        // get different messages. A new option with a value has to be added here and to the chain
        // below.
        const bool takesValue = arg == "--content" || arg == "--scene" || arg == "--data-dir" || arg == "--window" ||
                                arg == "--seed" || arg == "--frames" || arg == "--script" || arg == "--screenshots";
        if (!takesValue) {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = std::string(arg) + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken whatever it looks like: after --scene, the text --mute
        // becomes the scene's name. Moving i also keeps the loop from reading the value as an
        // option.
        const std::string value = argv[++i];
        try {
            if (arg == "--content") {
                options.content = value;
            } else if (arg == "--scene") {
                options.scene = value;
            } else if (arg == "--data-dir") {
                options.dataDir = value;
            } else if (arg == "--script") {
                options.script = value;
            } else if (arg == "--screenshots") {
                options.screenshots = value;
            } else if (arg == "--seed") {
                std::uint32_t seed = 0;
                // from_chars stops at the first character that does not fit, so the end has to be
                // checked: 12x stops at the x. 4294967296 fails as out of range.
                const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), seed);
                if (failure != std::errc() || end != value.data() + value.size()) {
                    error = "--seed expects a whole number from 0 to 4294967295, not \"" + value + "\"";
                    return std::nullopt;
                }
                options.seed = seed;
            } else if (arg == "--frames") {
                size_t used = 0;
                // stoll throws on text without a number and on overflow; used catches what follows
                // a number, as in 10x, where it is 2 of 3 characters.
                options.frames = std::stoll(value, &used);
                if (used != value.size() || *options.frames < 1) throw std::invalid_argument(value);
            } else if (arg == "--window") {
                int width = 0, height = 0;
                const char* const last = value.data() + value.size();
                // For 1280x720 the width ends at the x, and the height is read from the character
                // after it. Without an x the height is given a failure by hand, so 1280 alone is
                // refused by the one check below.
                const auto [x, widthFailure] = std::from_chars(value.data(), last, width);
                const bool separated = widthFailure == std::errc() && x != last && *x == 'x';
                const auto [end, heightFailure] =
                    separated ? std::from_chars(x + 1, last, height) : std::from_chars_result{x, std::errc::invalid_argument};
                if (!separated || heightFailure != std::errc() || end != last || width < MIN_WINDOW || height < MIN_WINDOW ||
                    width > MAX_WINDOW || height > MAX_WINDOW) {
                    error = "--window expects a size like 1280x720 (from 64x64 to 16384x16384), not \"" + value + "\"";
                    return std::nullopt;
                }
                options.width = width;
                options.height = height;
            }
        } catch (const std::logic_error&) {
            error = std::string(arg) + " expects a positive whole number, not \"" + value + "\"";
            return std::nullopt;
        }
    }
    return options;
}
