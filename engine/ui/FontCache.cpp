#include "engine/ui/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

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
        if (stem.size() > suffix.size() && stem.ends_with(suffix)) stem.resize(stem.size() - suffix.size());
    }
    for (const std::string& suffix : StyleSuffixes(bold, italic)) {
        std::filesystem::path candidate = file.parent_path() / (stem + suffix + file.extension().string());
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
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    if (ready_) TTF_Quit();
}

TTF_Font* FontCache::Get(const std::filesystem::path& file, int pixelSize, bool bold, bool italic) {
    if (!ready_) return nullptr;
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
    TTF_Font* font = TTF_OpenFont(source.string().c_str(), key.size);
    if (!font) {
        if (!reportedFailures_[source.string()]) {
            reportedFailures_[source.string()] = true;
            Log::Error("cannot open the font '" + source.string() + "' (" + TTF_GetError() +
                       "); check that the file exists and is a .ttf or .otf font");
        }
    } else if (synthesized != TTF_STYLE_NORMAL) {
        TTF_SetFontStyle(font, synthesized);
    }
    fonts_[key] = font;
    return font;
}

}  // namespace engine
