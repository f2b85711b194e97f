/*
 * Opens fonts through SDL_ttf on first request and answers later requests from a map. Get picks a
 * sibling file or a synthesized style, then relies on Open, which proves that the font can draw.
 * Check uses the same Open but leaves the cache alone. Failures are cached as null, so a bad file
 * costs one attempt for each size and style rather than one on every call.
 */
#include "engine/ui/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// The size a font is opened at to check it.
constexpr int CHECK_PIXELS = 16;

// Suffixes in the order they are tried; the first whose file exists wins.
std::vector<std::string> StyleSuffixes(bool bold, bool italic) {
    if (bold && italic) return {"-BoldOblique", "-BoldItalic"};
    if (bold) return {"-Bold"};
    if (italic) return {"-Oblique", "-Italic"};
    return {};
}

// The family's file for the style, or empty when the family has none.
std::filesystem::path StyledSibling(const std::filesystem::path& file, bool bold, bool italic) {
    std::string stem = file.stem().string();
    for (const char* regular : {"-Regular", "-Book"}) {
        const std::string suffix = regular;
        // Strips the regular face's own suffix, so bold for "Foo-Regular.ttf" looks for
        // "Foo-Bold.ttf" and not "Foo-Regular-Bold.ttf". The size test keeps a file named just
        // "-Regular" from ending up with an empty stem.
        if (stem.size() > suffix.size() && stem.ends_with(suffix)) stem.resize(stem.size() - suffix.size());
    }
    for (const std::string& suffix : StyleSuffixes(bold, italic)) {
        std::filesystem::path candidate = file.parent_path() / (stem + suffix + file.extension().string());
        // With an error code, a path that cannot be examined counts as absent instead of throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return {};
}

}  // namespace

FontCache& FontCache::Instance() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error(std::string("the font library could not start, no text will be drawn: ") + TTF_GetError());
        return;
    }
    ready_ = true;
}

FontCache::~FontCache() {
    // Fonts have to be closed before TTF_Quit; null entries are remembered failures.
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    if (ready_) TTF_Quit();
}

TTF_Font* FontCache::Get(const std::filesystem::path& file, int pixelSize, bool bold, bool italic) {
    if (!ready_) return nullptr;
    // Keyed by the file asked for, not the sibling found, so a hit skips the search on disk.
    // Clamping first makes sizes 0 and 1 share an entry.
    const Key key{file.string(), std::max(1, pixelSize), bold, italic};
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;

    std::filesystem::path source = file;
    int synthesized = TTF_STYLE_NORMAL;
    if (bold || italic) {
        if (std::filesystem::path sibling = StyledSibling(file, bold, italic); !sibling.empty()) {
            source = sibling;
        } else {
            synthesized = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
        }
    }
    TTF_Font* font = nullptr;
    try {
        font = Open(source, key.size);
    } catch (const Error& error) {
        // Keyed by the file really opened, so the same file failing at several sizes is logged
        // once.
        if (!reportedFailures_[source.string()]) {
            reportedFailures_[source.string()] = true;
            Log::Error("cannot open the font '" + source.string() + "': " + error.what());
        }
    }
    if (font && synthesized != TTF_STYLE_NORMAL) {
        TTF_SetFontStyle(font, synthesized);
    }
    // Stores null too, which means a font file repaired while the program runs is not picked up
    // for a key that has already failed.
    fonts_[key] = font;
    return font;
}

TTF_Font* FontCache::Open(const std::filesystem::path& file, int pixelSize) const {
    if (!ready_) throw InvalidOperationError("cannot be opened: the font library did not start");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) throw InvalidOperationError("is missing or not a file");
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) {
        throw InvalidOperationError(std::string("is not a font the game can open (SDL_ttf: ") + TTF_GetError() +
                                    "); use a TrueType (.ttf) or OpenType (.otf) font file");
    }
    // Some files open but cannot render, so one letter is drawn as a trial and the surface thrown
    // away.
    SDL_Surface* glyph = TTF_RenderUTF8_Blended(font, "A", {255, 255, 255, 255});
    if (!glyph) {
        // Copied before the font is closed, since later library calls may replace the error text.
        const std::string why = TTF_GetError();
        TTF_CloseFont(font);
        throw InvalidOperationError("opens as a font but cannot draw a letter (SDL_ttf: " + why +
                                    "); use a TrueType (.ttf) or OpenType (.otf) font file");
    }
    SDL_FreeSurface(glyph);
    return font;
}

void FontCache::Check(const std::filesystem::path& file) { TTF_CloseFont(Open(file, CHECK_PIXELS)); }

}  // namespace engine
