#pragma once
// Lays styled runs out in lines inside a box, measured with the real fonts: words wrap at the box
// width (a word longer than a line breaks between letters), "\n" starts a line, lines align by the
// anchor, and the lines of a block share baselines per line. Units are pixels from the box's
// top-left corner, y down, so glyph boxes land on whole pixels.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct TextLayoutOptions {
    std::filesystem::path fontFile;  // falls back to the default font when it cannot be opened
    float fontSize = 24;             // canvas units, for runs without a size of their own
    float pixelsPerUnit = 1;         // the canvas scale factor: fonts open at size * this
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float boxWidth = 0;   // pixels
    float boxHeight = 0;  // pixels
};

struct TextPiece {
    size_t run = 0;  // index of the run it shows
    std::string text;
    TTF_Font* font = nullptr;
    float x = 0, y = 0;           // top-left of its glyph box
    float width = 0, height = 0;  // advance and font height
    float lineTop = 0, lineHeight = 0;
    bool visible = false;  // false when it is only spaces

    // The area that counts as on the piece for pointers: its advance across its whole line.
    bool Contains(float px, float py) const {
        return px >= x && px <= x + width && py >= lineTop && py <= lineTop + lineHeight;
    }
};

class TextLayout {
public:
    static TextLayout Build(const std::vector<TextRun>& runs, const TextLayoutOptions& options);

    const std::vector<TextPiece>& Pieces() const { return pieces_; }
    // The extent of the laid-out lines in pixels (before alignment).
    float Width() const { return width_; }
    float Height() const { return height_; }
    int LineCount() const { return lineCount_; }

private:
    std::vector<TextPiece> pieces_;
    float width_ = 0;
    float height_ = 0;
    int lineCount_ = 0;
};

}  // namespace engine
