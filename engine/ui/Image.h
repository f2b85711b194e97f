#pragma once
// A sprite (or, without one, a plain rectangle of its colour) stretched over its RectTransform and
// tinted by its colour. Filled images show only a part: a horizontal or vertical strip growing from
// the origin side, or a radial sweep about the centre, for progress bars and timers.
//
// Fill origins by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
// 1 right, 2 top, 3 left (the sweep starts pointing at that side). Other numbers wrap round.
#include <functional>
#include <utility>
#include <vector>

#include "engine/data/EnumInfo.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Sprite;

class Image : public Graphic {
public:
    ENGINE_NESTED_ENUM(Type, Simple, Filled)
    ENGINE_NESTED_ENUM(FillMethod, Horizontal, Vertical, Radial360)

    Sprite* GetSprite() const { return _sprite; }
    void SetSprite(Sprite* sprite) { _sprite = sprite; }
    // Shrinks the drawn area to the sprite's aspect ratio, placed inside the rectangle by its pivot.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }
    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    // 0..1; values outside are clamped.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool value) { _fillClockwise = value; }

    // While set, the texture the source gives is drawn in place of the sprite (a video's current
    // picture), with the image's colour, fill and aspect settings. The source is asked at each draw,
    // with the renderer drawing; when it gives null the image draws as it would without it. The
    // source's owner clears it (an empty function) before the source's captures go away.
    using TextureSource = std::function<const Texture*(Renderer&)>;
    void SetTextureOverride(TextureSource source) { textureOverride_ = std::move(source); }
    bool HasTextureOverride() const { return static_cast<bool>(textureOverride_); }

    void Draw(Renderer& renderer) override;
    void Fields(FieldVisitor& visitor) override;

    // The triangles to draw over the rectangle in its own space (canvas units, y up), with uv
    // (v down) across the sprite; empty when nothing shows.
    void BuildMesh(const UiRect& rect, std::vector<Vertex>& vertices, std::vector<int>& indices) const;

private:
    bool DrawUprightQuad(Renderer& renderer, const Texture* texture, const std::vector<Vertex>& vertices);

    void BuildRadial(const UiRect& rect, std::vector<Vertex>& vertices, std::vector<int>& indices) const;

    Sprite* _sprite = nullptr;
    bool _preserveAspect = false;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;

    TextureSource textureOverride_;
};

}  // namespace engine
