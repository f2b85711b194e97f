/*
 * Breaks styled runs into lines of positioned pieces, in pixels. Runs are first split into words,
 * spaces and newlines; Builder then fills lines from left to right, and Build stacks the lines and
 * shifts them to the alignment. Vertical positions and alignment have to wait until the lines are
 * complete, since they depend on the tallest font in a line and on the final widths and height.
 * The split text is held as views into the runs, which must stay unchanged until Builder has
 * copied it into pieces.
 */
#include "engine/ui/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/math/Mathf.h"
#include "engine/ui/FontCache.h"

namespace engine {
namespace {

enum class AtomKind { Word, Space, Newline };

// A stretch of one run. Neighbouring Word atoms with no space between them form a single word,
// even when their styles differ.
struct Atom {
    size_t run;
    std::string_view text;
    AtomKind kind;
    TTF_Font* font;
};

struct Line {
    std::vector<TextPiece> pieces;
    float width = 0;
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// The view is copied because SDL_ttf needs a terminated string. A failed measurement counts as
// zero width.
float Measure(TTF_Font* font, std::string_view text) {
    if (text.empty()) return 0;
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font, std::string(text).c_str(), &width, &height) != 0) return 0;
    return static_cast<float>(width);
}

// Bytes in the UTF-8 sequence that starts with this byte (1 for stray continuation bytes).
size_t CodePointLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Fills one line at a time. cursor_ is the width already placed on line_, and pending_ holds
// spaces that are placed only once a word follows on the same line. It keeps a reference to the
// options, which must outlive it.
class Builder {
public:
    explicit Builder(const TextLayoutOptions& options) : options_(options), maxWidth_(options.boxWidth) {}

    void Add(const std::vector<Atom>& atoms) {
        size_t i = 0;
        while (i < atoms.size()) {
            const Atom& atom = atoms[i];
            if (atom.kind == AtomKind::Newline) {
                FinishLine();
                ++i;
            } else if (atom.kind == AtomKind::Space) {
                pending_.push_back(atom);
                ++i;
            } else {
                // Gathers the whole word across style changes, so "un<b>do</b>" is measured as one
                // and doesn't wrap between its halves.
                size_t end = i;
                while (end < atoms.size() && atoms[end].kind == AtomKind::Word) ++end;
                AddWord(atoms, i, end);
                i = end;
            }
        }
        // Closes the last line even when nothing is on it: empty input gives one line, and text
        // ending in a newline gives an empty one after it.
        FinishLine();
    }

    std::vector<Line> lines;

private:
    void AddWord(const std::vector<Atom>& atoms, size_t begin, size_t end) {
        float wordWidth = 0;
        for (size_t i = begin; i < end; ++i) wordWidth += Measure(atoms[i].font, atoms[i].text);
        float spaceWidth = 0;
        for (const Atom& space : pending_) spaceWidth += Measure(space.font, space.text);
        // With a width of 100, the cursor at 60, a space of 5 and a word of 40, the total of 105
        // starts a new line and the space is dropped. The check for pieces avoids leaving an empty
        // line ahead of a word that is too wide for any line.
        if (options_.wrap && !line_.pieces.empty() && cursor_ + spaceWidth + wordWidth > maxWidth_) {
            FinishLine();
        } else {
            for (const Atom& space : pending_) Place(space, space.text, Measure(space.font, space.text));
        }
        pending_.clear();
        // The cursor may just have gone back to 0. A word that still doesn't fit is wider than a
        // line, or follows spaces that open the line, and is split by letters.
        if (!options_.wrap || cursor_ + wordWidth <= maxWidth_) {
            for (size_t i = begin; i < end; ++i) Place(atoms[i], atoms[i].text, Measure(atoms[i].font, atoms[i].text));
            return;
        }
        for (size_t i = begin; i < end; ++i) BreakAcrossLines(atoms[i]);
    }

    // A word wider than a line: as many letters as fit on each line, at least one.
    void BreakAcrossLines(const Atom& atom) {
        std::string_view rest = atom.text;
        while (!rest.empty()) {
            const float whole = Measure(atom.font, rest);
            if (cursor_ + whole <= maxWidth_) {
                Place(atom, rest, whole);
                return;
            }
            size_t fits = 0;
            for (size_t next = 0; next < rest.size();) {
                // Steps by whole code points, and min keeps a truncated sequence inside the text.
                // Each prefix is measured in full, so kerning between its letters is counted.
                next = std::min(rest.size(), next + CodePointLength(static_cast<unsigned char>(rest[next])));
                if (cursor_ + Measure(atom.font, rest.substr(0, next)) > maxWidth_) break;
                fits = next;
            }
            // Nothing fits beside what is already on the line, so try again on a fresh one.
            if (fits == 0 && !line_.pieces.empty()) {
                FinishLine();
                continue;
            }
            // On an empty line one code point is taken even if it is too wide; without this, a
            // very narrow box would loop forever.
            if (fits == 0) fits = std::min(rest.size(), CodePointLength(static_cast<unsigned char>(rest[0])));
            Place(atom, rest.substr(0, fits), Measure(atom.font, rest.substr(0, fits)));
            rest.remove_prefix(fits);
            // The line stays open after the last part, so the rest of the word or the next word
            // can continue on it.
            if (!rest.empty()) FinishLine();
        }
    }

    // Text of the same run and font extends the last piece, spaces included, so a line in one
    // style is usually a single piece and needs a single texture.
    void Place(const Atom& atom, std::string_view text, float width) {
        if (!line_.pieces.empty()) {
            TextPiece& last = line_.pieces.back();
            if (last.run == atom.run && last.font == atom.font) {
                last.text += text;
                last.width += width;
                cursor_ += width;
                return;
            }
        }
        TextPiece piece;
        piece.run = atom.run;
        piece.text = std::string(text);
        piece.font = atom.font;
        piece.x = cursor_;
        piece.width = width;
        piece.height = static_cast<float>(TTF_FontHeight(atom.font));
        line_.pieces.push_back(std::move(piece));
        cursor_ += width;
    }

    // Pending spaces are discarded, so trailing spaces don't count in the line's width and can't
    // push centred or right-aligned text off its place.
    void FinishLine() {
        line_.width = cursor_;
        lines.push_back(std::move(line_));
        line_ = {};
        cursor_ = 0;
        pending_.clear();
    }

    const TextLayoutOptions& options_;
    float maxWidth_;
    Line line_;
    float cursor_ = 0;
    std::vector<Atom> pending_;
};

std::vector<Atom> SplitIntoAtoms(const std::vector<TextRun>& runs, const std::vector<TTF_Font*>& fonts) {
    std::vector<Atom> atoms;
    for (size_t r = 0; r < runs.size(); ++r) {
        // A run with no usable font is left out, newlines included.
        if (!fonts[r]) continue;
        std::string_view text = runs[r].text;
        size_t i = 0;
        while (i < text.size()) {
            // Dropping '\r' makes "\r\n" a single line break.
            if (text[i] == '\r') {
                ++i;
            } else if (text[i] == '\n') {
                atoms.push_back({r, text.substr(i, 1), AtomKind::Newline, fonts[r]});
                ++i;
            } else {
                const bool space = IsSpace(text[i]);
                size_t end = i;
                while (end < text.size() && text[end] != '\n' && text[end] != '\r' && IsSpace(text[end]) == space) ++end;
                atoms.push_back({r, text.substr(i, end - i), space ? AtomKind::Space : AtomKind::Word, fonts[r]});
                i = end;
            }
        }
    }
    return atoms;
}

// Converts canvas units to whole pixels, at least 1: size 24 at a scale of 1.5 opens the font at
// 36. If the requested file can't be opened, the default font is tried at the same size and style;
// the result can still be null.
TTF_Font* OpenFont(const TextLayoutOptions& options, float size, bool bold, bool italic) {
    const int pixels = std::max(1, Mathf::RoundToInt(size * options.pixelsPerUnit));
    TTF_Font* font = FontCache::Instance().Get(options.fontFile, pixels, bold, italic);
    if (!font && options.fontFile != FontCache::DEFAULT_FONT_FILE) {
        font = FontCache::Instance().Get(FontCache::DEFAULT_FONT_FILE, pixels, bold, italic);
    }
    return font;
}

}  // namespace

TextLayout TextLayout::Build(const std::vector<TextRun>& runs, const TextLayoutOptions& options) {
    TextLayout layout;
    TTF_Font* baseFont = OpenFont(options, options.fontSize, false, false);
    if (!baseFont) return layout;
    std::vector<TTF_Font*> fonts;
    // One entry per run, in the same order, because SplitIntoAtoms looks fonts up by run index;
    // failures stay in as null.
    for (const TextRun& run : runs) fonts.push_back(OpenFont(options, run.size.value_or(options.fontSize), run.bold, run.italic));

    Builder builder(options);
    builder.Add(SplitIntoAtoms(runs, fonts));

    // Rows: each line is as tall as its tallest font and its pieces share the deepest ascent.
    float top = 0;
    for (Line& line : builder.lines) {
        int ascent = 0, skip = 0;
        for (const TextPiece& piece : line.pieces) {
            ascent = std::max(ascent, TTF_FontAscent(piece.font));
            skip = std::max(skip, TTF_FontLineSkip(piece.font));
        }
        // An empty line has no pieces to measure, so it takes the base font's height and blank
        // lines keep their space.
        if (line.pieces.empty()) {
            ascent = TTF_FontAscent(baseFont);
            skip = TTF_FontLineSkip(baseFont);
        }
        for (TextPiece& piece : line.pieces) {
            piece.lineTop = top;
            piece.lineHeight = static_cast<float>(skip);
            // Lines up the baselines: beside a font with an ascent of 30, one with 20 starts 10
            // pixels lower.
            piece.y = top + static_cast<float>(ascent - TTF_FontAscent(piece.font));
        }
        top += static_cast<float>(skip);
        layout.width_ = std::max(layout.width_, line.width);
    }
    layout.height_ = top;
    layout.lineCount_ = static_cast<int>(builder.lines.size());

    const int row = AnchorRow(options.alignment);
    const int column = AnchorColumn(options.alignment);
    // Rows 0, 1 and 2 shift by none, half or all of the spare height: text 41 high in a box of 100
    // moves down 29 when centred and 59 at the bottom. Rounding down keeps positions on whole
    // pixels. Text taller than the box gives a negative shift and sticks out above it.
    const float shiftY = std::floor((options.boxHeight - layout.height_) * static_cast<float>(row) / 2.0f);
    for (Line& line : builder.lines) {
        // Worked out per line from its own width, so lines of different lengths are each centred
        // or right-aligned.
        const float shiftX = std::floor((options.boxWidth - line.width) * static_cast<float>(column) / 2.0f);
        for (TextPiece& piece : line.pieces) {
            piece.x += shiftX;
            piece.y += shiftY;
            piece.lineTop += shiftY;
            // Pieces of spaces alone are marked so that Draw makes no texture for them, but they
            // stay in the list, where FindLinkAt can still find them.
            piece.visible = piece.text.find_first_not_of(" \t") != std::string::npos;
            layout.pieces_.push_back(std::move(piece));
        }
    }
    return layout;
}

}  // namespace engine
