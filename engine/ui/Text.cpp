/*
 * Draws a label by laying out its text in pixels, rendering the pieces in sight to textures and
 * placing those as quads on the screen. Drawing, measuring and link lookup first go through
 * EnsureLayout, which compares a key of the inputs with the last one and rebuilds on a difference.
 * The runs, layout and textures belong together: a piece names its run by index, and textures are
 * stored in piece order, so a rebuild must discard them. Layout coordinates are pixels from the
 * rectangle's top-left with y down, while the rectangle's own space is canvas units with y up, so
 * each crossing scales and flips y.
 */
#include "engine/ui/Text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Holds plain pointers and owns none of the labels. As a function-local static it is built on
// first use, whatever the order in which other globals are set up.
std::vector<Text*>& LiveTexts() {
    static std::vector<Text*> texts;
    return texts;
}

// UTF-8 continuation bytes have the form 10xxxxxx; a byte of another form starts a character.
bool IsLeadByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The bytes that hold the first count characters of UTF-8 text (all of it when it has fewer).
size_t BytesOfCharacters(std::string_view text, size_t count) {
    size_t characters = 0;
    // Stops at the lead byte of the character after the last one wanted, so no sequence is split.
    // For "aéb" and a count of 2, the 'b' at byte 3 is the third lead byte, and 3 is returned.
    for (size_t at = 0; at < text.size(); ++at) {
        if (IsLeadByte(text[at]) && characters++ == count) return at;
    }
    return text.size();
}

// How many characters of the text fit in the width at the font's advance; 0 for no room.
size_t CharactersWithin(TTF_Font* font, const std::string& text, float width) {
    if (width <= 0) return 0;
    int extent = 0, count = 0;
    // The cap keeps the width within int range, since converting a larger float is undefined. A
    // failed measurement counts as no room.
    if (TTF_MeasureUTF8(font, text.c_str(), static_cast<int>(std::min(width, 1e9f)), &extent, &count) != 0) return 0;
    return static_cast<size_t>(count);
}

float Advance(TTF_Font* font, const std::string& text) {
    int width = 0, height = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
    return static_cast<float>(width);
}

// The part of the output a label's layout can show, in its layout pixels (from the rectangle's
// top-left, y down): the bounds of the screen's corners mapped into the rectangle's space.
struct Sight {
    float left, top, right, bottom;
};
// Takes the bounds of all four corners because a rotated label can have any of them as its
// extreme. The result may cover more than the true output, never less. It is nullopt when the
// rectangle has no area.
std::optional<Sight> OutputInLayout(const RectTransform& transform, const UiRect& rect, float pixelsPerUnit) {
    const Vector2 screen = Canvas::ScreenSize();
    std::optional<Sight> sight;
    for (const Vector2& corner : {Vector2{0, 0}, Vector2{screen.x, 0}, Vector2{0, screen.y}, screen}) {
        Vector2 local;
        if (!transform.ScreenPointToLocal(corner, local)) return std::nullopt;
        const float x = (local.x - rect.x) * pixelsPerUnit;
        const float y = (rect.y + rect.height - local.y) * pixelsPerUnit;
        if (!sight) sight = Sight{x, y, x, y};
        sight->left = std::min(sight->left, x);
        sight->right = std::max(sight->right, x);
        sight->top = std::min(sight->top, y);
        sight->bottom = std::max(sight->bottom, y);
    }
    return sight;
}

}  // namespace

Text::Text() { LiveTexts().push_back(this); }

// Without this, ReleaseAllTextures would follow a pointer to a destroyed label.
Text::~Text() { std::erase(LiveTexts(), this); }

void Text::ReleaseAllTextures() {
    for (Text* text : LiveTexts()) {
        text->textures_.clear();
        text->textureOwner_ = nullptr;
    }
}

// Reads the RectTransform without a check, so a caller must first make sure there is one, as
// EnsureLayout does. Every input that affects the layout has to be in this key, or a change to it
// would leave the old layout in use.
Text::LayoutKey Text::CurrentKey() const {
    LayoutKey key;
    key.text = _text.substr(0, BytesOfCharacters(_text, MAX_CHARACTERS));
    key.fontFile = _font && !_font->FullPath().empty() ? _font->FullPath().string() : FontCache::DEFAULT_FONT_FILE;
    key.fontSize = std::max(1, _fontSize);
    key.alignment = _alignment;
    key.wrap = _wrap;
    key.richText = _richText;
    const RectTransform* transform = GetRectTransform();
    const Canvas* canvas = transform->GetCanvas();
    // With no canvas, one unit is one pixel.
    key.pixelsPerUnit = canvas ? canvas->ScaleFactor() : 1.0f;
    const Vector2 size = transform->Size();
    key.width = size.x;
    key.height = size.y;
    return key;
}

bool Text::EnsureLayout() {
    if (!GetRectTransform()) return false;
    LayoutKey key = CurrentKey();
    // The key's text is shorter only when it was cut. The flag is never cleared, so later texts
    // that are too long give no further warning.
    if (key.text.size() < _text.size() && !reportedLength_) {
        reportedLength_ = true;
        Log::Warning("'" + Path() + "': its text is longer than the " + std::to_string(MAX_CHARACTERS) +
                     " characters a label holds; it shows the first " + std::to_string(MAX_CHARACTERS) +
                     " (split it over several labels or pages)");
    }
    // Setters only store values; this comparison is what notices a change, on the next call that
    // needs the layout.
    if (layoutKey_ && *layoutKey_ == key) return true;
    if (key.richText) {
        runs_ = RichText::Parse(key.text);
    } else {
        runs_.assign(1, TextRun{});
        runs_[0].text = key.text;
    }
    // Fonts have no tab glyph: a tab lays out as four spaces.
    for (TextRun& run : runs_) {
        for (size_t at = run.text.find('\t'); at != std::string::npos; at = run.text.find('\t', at + 4)) {
            run.text.replace(at, 1, "    ");
        }
    }
    TextLayoutOptions options;
    options.fontFile = key.fontFile;
    // The font size stays in canvas units because the layout scales it itself; the box is handed
    // over already in pixels.
    options.fontSize = static_cast<float>(key.fontSize);
    options.pixelsPerUnit = key.pixelsPerUnit;
    options.alignment = key.alignment;
    options.wrap = key.wrap;
    options.boxWidth = key.width * key.pixelsPerUnit;
    options.boxHeight = key.height * key.pixelsPerUnit;
    layout_ = TextLayout::Build(runs_, options);
    // The key is moved from here, so anything read from it must come earlier.
    layoutKey_ = std::move(key);
    // Textures are matched to pieces by index, so old ones would show old text on the new pieces.
    textures_.clear();
    return true;
}

// Without a RectTransform this returns the last layout built, or the initial empty one.
const TextLayout& Text::Layout() {
    EnsureLayout();
    return layout_;
}

Vector2 Text::PreferredSize() {
    if (!EnsureLayout()) return {};
    // Converts layout pixels back to units: at a scale of 2, text 300 pixels wide reports 150.
    return Vector2{layout_.Width(), layout_.Height()} / layoutKey_->pixelsPerUnit;
}

void Text::Draw(Renderer& renderer) {
    if (!EnsureLayout()) return;
    const std::vector<TextPiece>& pieces = layout_.Pieces();
    if (textureOwner_ != &renderer) {
        textures_.clear();
        textureOwner_ = &renderer;
    }
    // After a rebuild the list is empty, so this gives each piece an empty entry for the loop
    // below to fill.
    if (textures_.size() != pieces.size()) {
        textures_.clear();
        textures_.resize(pieces.size());
    }

    const RectTransform& transform = *GetRectTransform();
    const UiRect rect = transform.Rect();
    const float pixelsPerUnit = layoutKey_->pixelsPerUnit;
    std::optional<Sight> sight = OutputInLayout(transform, rect, pixelsPerUnit);
    // Only top and bottom are limited to the rectangle. Left and right keep the output's bounds,
    // so an unwrapped line can show beyond the sides.
    if (sight) {
        sight->top = std::max(sight->top, 0.0f);
        sight->bottom = std::min(sight->bottom, layoutKey_->height * pixelsPerUnit);
    }
    const UiMatrix toScreen = transform.LocalToScreenMatrix();
    const float unitsPerPixel = 1.0f / pixelsPerUnit;
    const engine::Color base = Color();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const TextPiece& piece = pieces[i];
        PieceTexture& made = textures_[i];
        // Lines are kept or dropped whole: in a box 100 pixels tall, a line at 90 that is 30 high
        // is drawn and runs 20 past the bottom, while one at 100 is not.
        const bool inSight = sight && piece.visible && piece.lineTop < sight->bottom &&
                             piece.lineTop + piece.lineHeight > sight->top;
        // Room for glyphs that reach past their advance (italics, kerning at a cut).
        const float margin = piece.height;
        const float from = sight ? sight->left - margin : 0, to = sight ? sight->right + margin : 0;
        if (!inSight || piece.x + piece.width < from || piece.x > to) {
            // Frees the texture as soon as the piece leaves sight; it is rendered again on return.
            made = {};
            continue;
        }
        size_t begin = 0, end = piece.text.size();
        float x = piece.x;
        // Cuts a long piece to what shows. With letters 10 wide, a piece at 0, from 95 and to 305:
        // 9 letters are skipped, so x is 90; 21 more fit in the remaining 215, and the extra one
        // covers the letter straddling the edge, giving bytes 9 to 31. A piece that starts right
        // of from has no width to skip, so begin stays 0.
        if (piece.x < from || piece.x + piece.width > to) {
            begin = BytesOfCharacters(piece.text, CharactersWithin(piece.font, piece.text, from - piece.x));
            x = piece.x + Advance(piece.font, piece.text.substr(0, begin));
            const std::string rest = piece.text.substr(begin);
            end = begin + BytesOfCharacters(rest, CharactersWithin(piece.font, rest, to - x) + 1);
        }
        // The texture is reused while the same bytes show, so small movements cost nothing. A
        // piece whose texture could not be made is tried again on the next draw.
        if (!made.texture || made.begin != begin || made.end != end) {
            made = {nullptr, begin, end, x};
            // Rendered white and tinted when drawn, so colour changes cost no re-rendering.
            const std::string shown = piece.text.substr(begin, end - begin);
            if (SDL_Surface* surface = TTF_RenderUTF8_Blended(piece.font, shown.c_str(), {255, 255, 255, 255})) {
                made.texture = renderer.CreateTexture(surface);
                SDL_FreeSurface(surface);
            }
        }
        const Texture* texture = made.texture.get();
        if (!texture) continue;
        const float left = rect.x + made.x * unitsPerPixel;
        const float top = rect.y + rect.height - piece.y * unitsPerPixel;
        // Uses the texture's real size, which can differ from the piece's advance width, so glyphs
        // aren't stretched.
        const float right = left + static_cast<float>(texture->Width()) * unitsPerPixel;
        const float bottom = top - static_cast<float>(texture->Height()) * unitsPerPixel;
        const std::array<Vector2, 4> corners{
            ScreenToPixel(toScreen.Apply({left, top})), ScreenToPixel(toScreen.Apply({right, top})),
            ScreenToPixel(toScreen.Apply({right, bottom})), ScreenToPixel(toScreen.Apply({left, bottom}))};
        const std::optional<engine::Color>& runColor = runs_[piece.run].color;
        const engine::Color tint = runColor ? runColor->WithAlpha(runColor->a * base.a) : base;
        renderer.DrawQuad(texture, corners, {0, 0, 1, 1}, tint);
    }
}

size_t Text::TexturePixels() const {
    size_t pixels = 0;
    for (const PieceTexture& made : textures_) {
        if (made.texture) pixels += static_cast<size_t>(made.texture->Width()) * static_cast<size_t>(made.texture->Height());
    }
    return pixels;
}

// Takes the screen point back into layout pixels, the reverse of the mapping in Draw, so links
// also work on rotated labels. The first linked piece that contains the point wins.
std::optional<std::string> Text::FindLinkAt(const Vector2& screen) {
    if (!EnsureLayout()) return std::nullopt;
    const RectTransform& transform = *GetRectTransform();
    Vector2 local;
    if (!transform.ScreenPointToLocal(screen, local)) return std::nullopt;
    const UiRect rect = transform.Rect();
    const float px = (local.x - rect.x) * layoutKey_->pixelsPerUnit;
    const float py = (rect.y + rect.height - local.y) * layoutKey_->pixelsPerUnit;
    for (const TextPiece& piece : layout_.Pieces()) {
        if (runs_[piece.run].link && piece.Contains(px, py)) return runs_[piece.run].link;
    }
    return std::nullopt;
}

void Text::Fields(FieldVisitor& visitor) {
    Graphic::Fields(visitor);
    visitor.Field("_text", _text);
    visitor.Field("_font", _font);
    visitor.Field("_fontSize", _fontSize);
    visitor.Field("_alignment", _alignment);
    visitor.Field("_wrap", _wrap);
    visitor.Field("_richText", _richText);
}

// Measures at the unscaled font size, so the result is already in canvas units, and needs neither
// a RectTransform nor a layout. Rounding at the scaled size can make it differ slightly from the
// laid-out width.
float Text::PlainTextWidth(const std::string& plain) const {
    if (plain.empty()) return 0;
    const std::string file = _font && !_font->FullPath().empty() ? _font->FullPath().string() : FontCache::DEFAULT_FONT_FILE;
    TTF_Font* font = FontCache::Instance().Get(file, std::max(1, _fontSize), false, false);
    int width = 0, height = 0;
    if (!font || TTF_SizeUTF8(font, plain.c_str(), &width, &height) != 0) return 0;
    return static_cast<float>(width);
}

}  // namespace engine
