#pragma once
// A label: text laid out in its RectTransform with a TrueType font, word-wrapped to the width,
// aligned by its anchor, optionally with rich-text tags (see RichText). Font sizes are canvas
// units; glyphs are rendered at the canvas's pixel scale so they stay sharp. The colour tints
// every run; a <color> tag replaces the tint's RGB, and the two alphas multiply.
//
// Layout is redone when the text, font, size, alignment, wrapping, tags flag, rectangle size or
// canvas scale change; each laid-out piece is rendered once to a texture of the renderer that draws
// it and kept until then (a label drawn by another renderer remakes them). When a renderer is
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
    std::vector<std::unique_ptr<Texture>> textures_;  // one per piece once made, null where rendering failed
};

}  // namespace engine
