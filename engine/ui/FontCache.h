#pragma once
// TrueType fonts opened once per file, pixel size and style, kept open for the process (closed at
// exit). Bold and italic use the family's sibling files when they exist next to the font
// ("DejaVuSans.ttf" -> "DejaVuSans-Bold.ttf", "-Oblique", "-Italic", "-BoldOblique", "-BoldItalic");
// otherwise the regular file is styled by SDL_ttf.
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
public:
    static constexpr const char* DEFAULT_FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    static FontCache& Instance();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font at the pixel size (at least 1) and style, or nullptr when the file cannot be opened
    // as Check does; the first failure for a file logs an error naming it and why.
    TTF_Font* Get(const std::filesystem::path& file, int pixelSize, bool bold, bool italic);
    // Opens the file as Get does (a font that opens and draws a glyph), closes it again, and
    // throws InvalidOperationError with what is wrong, for a content author, without the file's
    // name, when it cannot be used.
    void Check(const std::filesystem::path& file);

private:
    FontCache();
    // A font that opened and drew a glyph (the caller closes it); InvalidOperationError as Check.
    TTF_Font* Open(const std::filesystem::path& file, int pixelSize) const;

    struct Key {
        std::string file;
        int size;
        bool bold;
        bool italic;
        bool operator<(const Key& other) const {
            return std::tie(file, size, bold, italic) < std::tie(other.file, other.size, other.bold, other.italic);
        }
    };

    bool ready_ = false;
    std::map<Key, TTF_Font*> fonts_;
    std::map<std::string, bool> reportedFailures_;
};

}  // namespace engine
