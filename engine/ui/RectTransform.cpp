/*
 * Derives an element's size and its mapping to the screen from its anchors, pivot and offsets.
 * Both Size and LocalToScreenMatrix climb through the parents until they meet an object with a
 * Canvas or a parent without a RectTransform, where the screen itself serves as the parent.
 * Nothing is cached, so a change higher up shows at the next call. Hit tests run the same matrix
 * backwards.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

struct Space {
    UiRect rect;         // in the space's own units
    UiMatrix toScreen;   // the space to screen pixels
};

// The screen as a rectangle in the canvas's units, bottom-left at the origin.
Space ScreenSpace(const Canvas* canvas) {
    // An element under no canvas is laid out directly in pixels.
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const Vector2 screen = Canvas::ScreenSize();
    return {{0, 0, screen.x / scale, screen.y / scale}, UiMatrix::Scaling({scale, scale})};
}

// Looks at the direct parent only; null for a root object or a parent with a plain Transform.
const RectTransform* ParentRectTransform(const RectTransform& transform) {
    const SceneObject* parent = transform.Owner().Parent();
    return parent ? dynamic_cast<const RectTransform*>(&parent->GetTransform()) : nullptr;
}

// Separate from ParentSpace so that Size need not build matrices.
UiRect ParentRect(const RectTransform& transform) {
    if (const RectTransform* parent = ParentRectTransform(transform)) return parent->Rect();
    return ScreenSpace(transform.GetCanvas()).rect;
}

Space ParentSpace(const RectTransform& transform) {
    if (const RectTransform* parent = ParentRectTransform(transform)) {
        return {parent->Rect(), parent->LocalToScreenMatrix()};
    }
    return ScreenSpace(transform.GetCanvas());
}

}  // namespace

Vector2 RectTransform::Size() const {
    // A canvas ignores its own anchors and size delta: a 1920 x 1080 screen at scale 1.5 is 1280 x
    // 720 units.
    if (const Canvas* own = Owner().GetComponent<Canvas>()) return Canvas::ScreenSize() / own->ScaleFactor();
    const UiRect parent = ParentRect(*this);
    // The size delta is added to the span between the anchors: anchors 0 and 1 in a parent 1280
    // wide with a delta of -40 give 1240, while equal anchors give the delta itself.
    return {(anchorMax_.x - anchorMin_.x) * parent.width + sizeDelta_.x,
            (anchorMax_.y - anchorMin_.y) * parent.height + sizeDelta_.y};
}

UiRect RectTransform::Rect() const {
    const Vector2 size = Size();
    // The local origin is the pivot, so a pivot of 0.5 and width 200 run from -100 to 100.
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

UiMatrix RectTransform::LocalToScreenMatrix() const {
    if (const Canvas* own = Owner().GetComponent<Canvas>()) {
        const float scale = own->ScaleFactor();
        // Moving by the pivot's share of the screen cancels the offset in Rect, so the canvas's
        // bottom-left lands on pixel (0, 0) for any pivot.
        return UiMatrix::Translation(Vector2::Scale(pivot_, Canvas::ScreenSize())) * UiMatrix::Scaling({scale, scale});
    }
    const Space parent = ParentSpace(*this);
    const Vector2 anchorLow{parent.rect.x + anchorMin_.x * parent.rect.width,
                            parent.rect.y + anchorMin_.y * parent.rect.height};
    const Vector2 anchorHigh{parent.rect.x + anchorMax_.x * parent.rect.width,
                             parent.rect.y + anchorMax_.y * parent.rect.height};
    // In a parent running from -200 to 200, both anchors at x 1 and an anchored x of -10 put the
    // pivot at 190.
    const Vector2 pivotInParent = anchorLow + Vector2::Scale(anchorHigh - anchorLow, pivot_) + anchoredPosition_;
    const Vector3 scale = LocalScale();
    // Applied from right to left: scaling and rotation happen about the pivot before it is moved
    // into place in the parent.
    return parent.toScreen * UiMatrix::Translation(pivotInParent) * UiMatrix::Rotation(LocalRotation()) *
           UiMatrix::Scaling({scale.x, scale.y});
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
    const UiRect r = Rect();
    const UiMatrix m = LocalToScreenMatrix();
    // Bottom-left, top-left, top-right, bottom-right in local space; after rotation the names no
    // longer fit the screen.
    return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y + r.height}),
            m.Apply({r.x + r.width, r.y})};
}

bool RectTransform::ScreenPointToLocal(const Vector2& screen, Vector2& local) const {
    const Vector2 size = Size();
    if (size.x <= 0 || size.y <= 0) return false;
    const auto inverse = LocalToScreenMatrix().Inverse();
    // A local scale of 0, for one, flattens the matrix and leaves nothing to invert. On false,
    // local is left as it was.
    if (!inverse) return false;
    local = inverse->Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screen) const {
    Vector2 local;
    return ScreenPointToLocal(screen, local) && Rect().Contains(local);
}

Canvas* RectTransform::GetCanvas() const { return Owner().GetComponentInParent<Canvas>(); }

void RectTransform::Fields(FieldVisitor& visitor) {
    Transform::Fields(visitor);
    visitor.Field("anchorMin", anchorMin_);
    visitor.Field("anchorMax", anchorMax_);
    visitor.Field("pivot", pivot_);
    visitor.Field("anchoredPosition", anchoredPosition_);
    visitor.Field("sizeDelta", sizeDelta_);
}

void RectTransform::CopyLocalFrom(const Transform& other) {
    Transform::CopyLocalFrom(other);
    // Copying from a plain Transform leaves the anchors, pivot and sizes here unchanged.
    if (const auto* rect = dynamic_cast<const RectTransform*>(&other)) {
        anchorMin_ = rect->anchorMin_;
        anchorMax_ = rect->anchorMax_;
        pivot_ = rect->pivot_;
        anchoredPosition_ = rect->anchoredPosition_;
        sizeDelta_ = rect->sizeDelta_;
    }
}

}  // namespace engine
