#pragma once
// A label: text laid out in its RectTransform with a TrueType font, word-wrapped to the width,
// aligned by its anchor, optionally with rich-text tags (see RichText). Font sizes are canvas
// units; glyphs are rendered at the canvas's pixel scale so they stay sharp. The colour tints
// every run; a <color> tag replaces the tint's RGB, and the two alphas multiply.
//
// Layout is redone when the text, font, size, alignment, wrapping, tags flag, rectangle size or
// canvas scale change. A label lays out at most MAX_CHARACTERS characters (longer text is cut, with
// one warning naming the object) and draws only what can show: the lines that touch its rectangle
// (text never runs more than a line past its top or bottom), each cut to the part that falls on
// the output (a line that is not wrapped runs past the sides as far as the screen shows it). Each
// piece drawn is rendered once to a texture of the renderer that draws it and kept while it stays
// in sight and the layout holds (a label drawn by another renderer remakes them), so a label's
// textures are bounded by its rectangle and the output, not by its text. When a renderer is
// replaced while labels live on, call ReleaseAllTextures: the new one may take the old one's address.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

class Text : public Graphic {
public:
    static constexpr int DEFAULT_FONT_SIZE = 24;
    // The most characters (code points, tags included) a label lays out.
    static constexpr size_t MAX_CHARACTERS = 16384;

    Text();
    ~Text() override;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // nullptr: DejaVu Sans from the system fonts folder.
    Font* GetFont() const { return _font; }
    void SetFont(Font* font) { _font = font; }
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    bool SupportsRichText() const { return _richText; }
    void SetRichText(bool enabled) { _richText = enabled; }

    void Draw(Renderer& renderer) override;

    // The id of the <link> run under a screen point (pixels, y up), or nullopt. Uses the layout
    // for the current rectangle and screen size, so it answers before the first draw too.
    std::optional<std::string> FindLinkAt(const Vector2& screen);
    // The laid-out text's width and height in canvas units (wrapped to the current width).
    Vector2 PreferredSize();
    // The width in canvas units of plain text (no tags) in this label's font and size; 0 when the
    // font cannot be opened. Used to place an input caret.
    float PlainTextWidth(const std::string& plain) const;
    // The layout in use, for tools and tests; pixels from the rectangle's top-left, y down.
    const TextLayout& Layout();

    // The pixels of the textures the label holds since its last draw, for tools and tests.
    size_t TexturePixels() const;

    // Drops every live label's cached textures (they are remade on the next draw).
    static void ReleaseAllTextures();

    void Fields(FieldVisitor& visitor) override;

private:
    struct LayoutKey {
        std::string text;
        std::string fontFile;
        int fontSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false;
        bool richText = false;
        float width = 0, height = 0, pixelsPerUnit = 0;
        bool operator==(const LayoutKey&) const = default;
    };

    // A piece's texture and the bytes of its text it shows.
    struct PieceTexture {
        std::unique_ptr<Texture> texture;
        size_t begin = 0, end = 0;
        float x = 0;  // where the shown bytes start, pixels from the rectangle's left
    };

    // The text in the key is cut to MAX_CHARACTERS.
    LayoutKey CurrentKey() const;
    // Rebuilds the layout when its inputs changed; false when there is no RectTransform.
    bool EnsureLayout();

    std::string _text;
    Font* _font = nullptr;
    int _fontSize = DEFAULT_FONT_SIZE;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    bool _richText = true;

    std::optional<LayoutKey> layoutKey_;
    std::vector<TextRun> runs_;
    TextLayout layout_;
    const Renderer* textureOwner_ = nullptr;
    std::vector<PieceTexture> textures_;  // one per piece; null textures for pieces not in sight or that failed
    bool reportedLength_ = false;
};

}  // namespace engine
