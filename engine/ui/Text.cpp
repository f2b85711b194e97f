#include "engine/ui/Text.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

std::vector<Text*>& LiveTexts() {
    static std::vector<Text*> texts;
    return texts;
}

}  // namespace

Text::Text() { LiveTexts().push_back(this); }

Text::~Text() { std::erase(LiveTexts(), this); }

void Text::ReleaseAllTextures() {
    for (Text* text : LiveTexts()) {
        text->textures_.clear();
        text->textureOwner_ = nullptr;
    }
}

Text::LayoutKey Text::CurrentKey() const {
    LayoutKey key;
    key.text = _text;
    key.fontFile = _font && !_font->FullPath().empty() ? _font->FullPath().string() : FontCache::DEFAULT_FONT_FILE;
    key.fontSize = std::max(1, _fontSize);
    key.alignment = _alignment;
    key.wrap = _wrap;
    key.richText = _richText;
    const RectTransform* transform = GetRectTransform();
    const Canvas* canvas = transform->GetCanvas();
    key.pixelsPerUnit = canvas ? canvas->ScaleFactor() : 1.0f;
    const Vector2 size = transform->Size();
    key.width = size.x;
    key.height = size.y;
    return key;
}

bool Text::EnsureLayout() {
    if (!GetRectTransform()) return false;
    LayoutKey key = CurrentKey();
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
    options.fontSize = static_cast<float>(key.fontSize);
    options.pixelsPerUnit = key.pixelsPerUnit;
    options.alignment = key.alignment;
    options.wrap = key.wrap;
    options.boxWidth = key.width * key.pixelsPerUnit;
    options.boxHeight = key.height * key.pixelsPerUnit;
    layout_ = TextLayout::Build(runs_, options);
    layoutKey_ = std::move(key);
    textures_.clear();
    return true;
}

const TextLayout& Text::Layout() {
    EnsureLayout();
    return layout_;
}

Vector2 Text::PreferredSize() {
    if (!EnsureLayout()) return {};
    return Vector2{layout_.Width(), layout_.Height()} / layoutKey_->pixelsPerUnit;
}

void Text::Draw(Renderer& renderer) {
    if (!EnsureLayout()) return;
    const std::vector<TextPiece>& pieces = layout_.Pieces();
    if (textureOwner_ != &renderer) {
        textures_.clear();
        textureOwner_ = &renderer;
    }
    if (textures_.size() != pieces.size()) {
        textures_.clear();
        for (const TextPiece& piece : pieces) {
            std::unique_ptr<Texture> texture;
            if (piece.visible) {
                // Rendered white and tinted when drawn, so colour changes cost no re-rendering.
                if (SDL_Surface* surface = TTF_RenderUTF8_Blended(piece.font, piece.text.c_str(), {255, 255, 255, 255})) {
                    texture = renderer.CreateTexture(surface);
                    SDL_FreeSurface(surface);
                }
            }
            textures_.push_back(std::move(texture));
        }
    }

    const RectTransform& transform = *GetRectTransform();
    const UiRect rect = transform.Rect();
    const UiMatrix toScreen = transform.LocalToScreenMatrix();
    const float unitsPerPixel = 1.0f / layoutKey_->pixelsPerUnit;
    const engine::Color base = Color();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Texture* texture = textures_[i].get();
        if (!texture) continue;
        const TextPiece& piece = pieces[i];
        const float left = rect.x + piece.x * unitsPerPixel;
        const float top = rect.y + rect.height - piece.y * unitsPerPixel;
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

float Text::PlainTextWidth(const std::string& plain) const {
    if (plain.empty()) return 0;
    const std::string file = _font && !_font->FullPath().empty() ? _font->FullPath().string() : FontCache::DEFAULT_FONT_FILE;
    TTF_Font* font = FontCache::Instance().Get(file, std::max(1, _fontSize), false, false);
    int width = 0, height = 0;
    if (!font || TTF_SizeUTF8(font, plain.c_str(), &width, &height) != 0) return 0;
    return static_cast<float>(width);
}

}  // namespace engine
