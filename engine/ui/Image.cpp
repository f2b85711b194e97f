/*
 * Turns a rectangle and the fill settings into coloured, textured triangles and sends them to the
 * renderer. Draw picks the texture, fits the rectangle to its aspect and calls BuildMesh, which
 * works in the element's local space with y up. Draw then maps the vertices to renderer pixels
 * with y down. DrawUprightQuad gets the first chance at the result, and only what it refuses is
 * drawn as triangles.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

// The second remainder is for negative origins, where % keeps the sign: -1 of 4 gives -1, then 3,
// and stays 3.
int WrapOrigin(int origin, int count) { return ((origin % count) + count) % count; }

// The point where a ray from the centre of the square [-1, 1]^2 at the angle leaves it.
Vector2 SquareEdge(float degrees) {
    const float radians = degrees * Mathf::Deg2Rad;
    const float x = std::cos(radians), y = std::sin(radians);
    // Dividing by the larger component puts that one on the edge: 45 degrees gives the corner (1,
    // 1). It is never zero, as sine and cosine do not vanish together.
    const float reach = std::max(std::abs(x), std::abs(y));
    return {x / reach, y / reach};
}

}  // namespace

void Image::SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }

void Image::BuildMesh(const UiRect& rect, std::vector<Vertex>& vertices, std::vector<int>& indices) const {
    vertices.clear();
    indices.clear();
    // Also protects the uv division below from a zero width or height.
    if (rect.width <= 0 || rect.height <= 0) return;
    // Clamped here as well because Fields hands _fillAmount to the visitor without going through
    // SetFillAmount.
    const float amount = _type == Type::Filled ? Mathf::Clamp01(_fillAmount) : 1.0f;
    if (amount <= 0) return;
    if (_type == Type::Filled && _fillMethod == FillMethod::Radial360) {
        BuildRadial(rect, vertices, indices);
    } else {
        UiRect shown = rect;
        if (_type == Type::Filled && _fillMethod == FillMethod::Horizontal) {
            shown.width = rect.width * amount;
            // The strip grows from the right, so its left edge moves: width 200 at amount 0.25
            // leaves 50 units starting 150 in.
            if (WrapOrigin(_fillOrigin, 2) == 1) shown.x = rect.x + rect.width - shown.width;
        } else if (_type == Type::Filled && _fillMethod == FillMethod::Vertical) {
            shown.height = rect.height * amount;
            if (WrapOrigin(_fillOrigin, 2) == 1) shown.y = rect.y + rect.height - shown.height;
        }
        // Corners in the renderer's quad order: top-left, top-right, bottom-right, bottom-left.
        for (const Vector2& corner : {Vector2{shown.x, shown.y + shown.height},
                                      Vector2{shown.x + shown.width, shown.y + shown.height},
                                      Vector2{shown.x + shown.width, shown.y}, Vector2{shown.x, shown.y}}) {
            vertices.push_back({corner, Color(), {}});
        }
        indices = {0, 1, 2, 0, 2, 3};
    }
    for (Vertex& vertex : vertices) {
        // Measured against the whole rectangle and not the part shown, so filling uncovers the
        // picture instead of squeezing it: a strip filled to 0.25 from the left ends at u 0.25.
        // The subtraction from 1 turns y up into v down.
        vertex.uv = {(vertex.position.x - rect.x) / rect.width, 1.0f - (vertex.position.y - rect.y) / rect.height};
    }
}

// Builds a fan around the centre and expects BuildMesh to have emptied both lists and ruled out a
// zero amount.
void Image::BuildRadial(const UiRect& rect, std::vector<Vertex>& vertices, std::vector<int>& indices) const {
    // Built in the square [-1, 1]^2 and stretched over the rectangle, so the sweep's angle is a
    // fraction of the turn whatever the rectangle's shape.
    static constexpr float ORIGIN_ANGLES[] = {-90, 0, 90, 180};
    // A straight edge between two rim points would cut off any corner between them, so each corner
    // the sweep passes needs a vertex of its own.
    static constexpr float CORNER_ANGLES[] = {45, 135, 225, 315};
    const float start = ORIGIN_ANGLES[WrapOrigin(_fillOrigin, 4)];
    const float sweep = Mathf::Clamp01(_fillAmount) * 360.0f;
    const float direction = _fillClockwise ? -1.0f : 1.0f;

    std::vector<float> angles{0};
    for (float corner : CORNER_ANGLES) {
        // How far the sweep travels before it reaches the corner. Half a clockwise turn from the
        // bottom starts at -90, so the corners lie 225, 135, 45 and 315 degrees along; those below
        // 180 are kept, giving rim points at 0, 45, 135 and 180. Corners exactly at either end are
        // skipped because the end points already cover them.
        const float along = Mathf::Repeat((corner - start) * direction, 360.0f);
        if (along > 0 && along < sweep) angles.push_back(along);
    }
    // Corners are found in fixed order, not sweep order; unsorted, the fan's triangles would
    // overlap.
    std::sort(angles.begin() + 1, angles.end());
    angles.push_back(sweep);

    const Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    const Vector2 half{rect.width / 2, rect.height / 2};
    vertices.push_back({centre, Color(), {}});
    for (float along : angles) {
        vertices.push_back({centre + Vector2::Scale(SquareEdge(start + direction * along), half), Color(), {}});
    }
    // Each triangle joins the centre to two neighbouring rim points, so four rim points make three
    // triangles.
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
}

void Image::Draw(Renderer& renderer) {
    const RectTransform* transform = GetRectTransform();
    if (!transform) return;
    UiRect rect = transform->Rect();
    // The override comes first, then the sprite; with neither, the texture stays null and the
    // plain colour is drawn.
    const Texture* texture = textureOverride_ ? textureOverride_(renderer) : nullptr;
    if (!texture && _sprite) {
        texture = renderer.TextureFor(*_sprite);
        if (!texture) return;  // the renderer has named the file that failed
    }
    if (texture) {
        if (_preserveAspect && texture->Width() > 0 && texture->Height() > 0 && rect.width > 0 && rect.height > 0) {
            const float spriteAspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
            // A rectangle wider than the sprite keeps its height, otherwise its width: a square
            // sprite in 200 x 100 is fitted to 100 x 100.
            const Vector2 fitted = rect.width / rect.height > spriteAspect
                                       ? Vector2{rect.height * spriteAspect, rect.height}
                                       : Vector2{rect.width, rect.width / spriteAspect};
            const Vector2 pivot = transform->Pivot();
            // Shares out the spare room by the pivot, which keeps the pivot at the local origin:
            // 100 spare units with pivot x 0.5 move the left edge by 50, and with pivot x 0 by
            // none.
            rect.x += (rect.width - fitted.x) * pivot.x;
            rect.y += (rect.height - fitted.y) * pivot.y;
            rect.width = fitted.x;
            rect.height = fitted.y;
        }
    }
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    BuildMesh(rect, vertices, indices);
    if (indices.empty()) return;
    const UiMatrix toScreen = transform->LocalToScreenMatrix();
    // Only positions change; the uv were fixed in local space, so the picture turns with the
    // element.
    for (Vertex& vertex : vertices) vertex.position = ScreenToPixel(toScreen.Apply(vertex.position));
    if (!DrawUprightQuad(renderer, texture, vertices)) renderer.DrawTriangles(texture, vertices, indices);
}

// Returns false, with nothing drawn, when the vertices need the triangle path. A radial fill of
// exactly a quarter can pass too: its centre and three rim points form a rectangle.
bool Image::DrawUprightQuad(Renderer& renderer, const Texture* texture, const std::vector<Vertex>& vertices) {
    // Most images are plain upright rectangles: those go through the renderer's rectangle paths,
    // which are exact and several times faster than triangles on the software renderer.
    if (vertices.size() != 4) return false;
    float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    for (const Vertex& vertex : vertices) {
        minX = std::min(minX, vertex.position.x);
        maxX = std::max(maxX, vertex.position.x);
        minY = std::min(minY, vertex.position.y);
        maxY = std::max(maxY, vertex.position.y);
    }
    constexpr float TOLERANCE = 0.01f;
    auto near = [](float a, float b) { return std::abs(a - b) <= TOLERANCE; };
    const Vertex* corner[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};  // [right][bottom]
    for (const Vertex& vertex : vertices) {
        const bool left = near(vertex.position.x, minX), right = near(vertex.position.x, maxX);
        const bool top = near(vertex.position.y, minY), bottom = near(vertex.position.y, maxY);
        // Each vertex must lie on exactly one side in each direction. Neither side means a rotated
        // or slanted shape; both means the box has almost no extent.
        if (left == right || top == bottom) return false;
        if (!(vertex.color == vertices[0].color)) return false;
        corner[right ? 1 : 0][bottom ? 1 : 0] = &vertex;
    }
    // Four vertices could still share a corner, so all four places must be taken.
    if (!corner[0][0] || !corner[0][1] || !corner[1][0] || !corner[1][1]) return false;
    // A quarter turn also fits the box exactly; only the uv reveal it.
    const Vector2 uvTopLeft = corner[0][0]->uv, uvBottomRight = corner[1][1]->uv;
    // The picture must not be turned or mirrored relative to the screen.
    if (!near(corner[1][0]->uv.x, uvBottomRight.x) || !near(corner[1][0]->uv.y, uvTopLeft.y) ||
        !near(corner[0][1]->uv.x, uvTopLeft.x) || !near(corner[0][1]->uv.y, uvBottomRight.y) ||
        uvBottomRight.x < uvTopLeft.x || uvBottomRight.y < uvTopLeft.y) {
        return false;
    }
    if (!texture) {
        renderer.FillRect({minX, minY, maxX - minX, maxY - minY}, vertices[0].color);
        return true;
    }
    // Corners go clockwise from the top left, and the uv are passed as origin and size.
    renderer.DrawQuad(texture, {Vector2{minX, minY}, Vector2{maxX, minY}, Vector2{maxX, maxY}, Vector2{minX, maxY}},
                      {uvTopLeft.x, uvTopLeft.y, uvBottomRight.x - uvTopLeft.x, uvBottomRight.y - uvTopLeft.y},
                      vertices[0].color);
    return true;
}

void Image::Fields(FieldVisitor& visitor) {
    Graphic::Fields(visitor);
    visitor.Field("_sprite", _sprite);
    visitor.Field("_preserveAspect", _preserveAspect);
    visitor.Field("_type", _type);
    visitor.Field("_fillMethod", _fillMethod);
    visitor.Field("_fillOrigin", _fillOrigin);
    visitor.Field("_fillAmount", _fillAmount);
    visitor.Field("_fillClockwise", _fillClockwise);
}

}  // namespace engine
