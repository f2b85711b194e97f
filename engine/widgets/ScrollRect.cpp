/*
 * Moves a content rectangle inside a viewport from three sources: drags, the wheel and the glide
 * after a release. All three end in MoveContentTo, which places the content, asks BoundsOffset how
 * far it is out of bounds and puts it back. LateUpdate turns a drag's movement into a speed and,
 * once the drag is over, spends that speed as the glide. OnDrag depends on the start points
 * OnBeginDrag records, and does nothing unless a drag has begun.
 */
#include "engine/widgets/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The slowdown multiplies the speed and so never brings it to zero by itself; this cut-off ends
// the glide.
constexpr float STOP_SPEED = 1;  // canvas units per second below which gliding stops

struct Bounds {
    Vector2 min, max;
};

// The rectangle's corners in the viewport's own space.
Bounds BoundsIn(const RectTransform& rect, const RectTransform& viewport) {
    // Starts inside out, so the first corner sets both min and max.
    Bounds bounds{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (const Vector2& corner : rect.ScreenCorners()) {
        Vector2 local;
        if (!viewport.ScreenPointToLocal(corner, local)) return {};
        bounds.min = {std::min(bounds.min.x, local.x), std::min(bounds.min.y, local.y)};
        bounds.max = {std::max(bounds.max.x, local.x), std::max(bounds.max.y, local.y)};
    }
    return bounds;
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* viewport = _viewport.Get()) return viewport;
    return dynamic_cast<RectTransform*>(&GetTransform());
}

Vector2 ScrollRect::BoundsOffset() const {
    RectTransform* content = _content.Get();
    RectTransform* viewport = Viewport();
    if (!content || !viewport) return Vector2::zero;
    const UiRect view = viewport->Rect();
    Bounds bounds = BoundsIn(*content, *viewport);
    const Vector2 pivot = content->Pivot();
    Vector2 offset;
    const float viewMin[2] = {view.x, view.y};
    const float viewSize[2] = {view.width, view.height};
    float* contentMin[2] = {&bounds.min.x, &bounds.min.y};
    float* contentMax[2] = {&bounds.max.x, &bounds.max.y};
    const float pivots[2] = {pivot.x, pivot.y};
    float* result[2] = {&offset.x, &offset.y};
    for (int axis = 0; axis < 2; ++axis) {
        // A smaller content is treated as viewport-sized about its pivot, so it stays inside.
        const float size = *contentMax[axis] - *contentMin[axis];
        // The grown box is exactly viewport-sized, so only one position fits. With a view of
        // 0..100, content at 20..60 and pivot 0.5, grow is 60 and the box becomes -10..90; the
        // offset is then 10 and the content rests centred at 30..70.
        if (size < viewSize[axis]) {
            const float grow = viewSize[axis] - size;
            *contentMin[axis] -= grow * pivots[axis];
            *contentMax[axis] += grow * (1 - pivots[axis]);
        }
        // A negative minOffset is a gap at the low edge: view 0..100 with content 10..210 gives
        // -10. A positive maxOffset is a gap at the high edge: content -120..80 gives 20. The
        // content is at least viewport-sized by now, so both gaps cannot occur at once.
        const float minOffset = viewMin[axis] - *contentMin[axis];
        const float maxOffset = viewMin[axis] + viewSize[axis] - *contentMax[axis];
        if (minOffset < 0) {
            *result[axis] = minOffset;
        } else if (maxOffset > 0) {
            *result[axis] = maxOffset;
        }
    }
    return offset;
}

void ScrollRect::MoveContentTo(Vector2 anchoredPosition, Vector2 from) {
    RectTransform* content = _content.Get();
    if (!content) return;
    if (!_horizontal) anchoredPosition.x = from.x;
    if (!_vertical) anchoredPosition.y = from.y;
    // Placed before the check, because BoundsOffset measures the content where it actually stands.
    content->SetAnchoredPosition(anchoredPosition);
    // The content's parent is the viewport, so an offset in the viewport's units moves it as much.
    Vector2 offset = BoundsOffset();
    // A locked axis is not corrected either, even when the content is out of bounds on it.
    if (!_horizontal) offset.x = 0;
    if (!_vertical) offset.y = 0;
    if (offset.x != 0 || offset.y != 0) {
        content->SetAnchoredPosition(anchoredPosition + offset);
        // Reaching an edge ends the glide on that axis only; the other keeps its speed.
        if (offset.x != 0) velocity_.x = 0;
        if (offset.y != 0) velocity_.y = 0;
    }
}

void ScrollRect::ScrollBy(Vector2 delta) {
    RectTransform* content = _content.Get();
    if (!content) return;
    const Vector2 from = content->AnchoredPosition();
    MoveContentTo(from + delta, from);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* content = _content.Get();
    RectTransform* viewport = Viewport();
    if (!content || !viewport || !IsActiveAndEnabled()) return;
    // From the press, so the content keeps under the finger across the drag threshold.
    if (!viewport->ScreenPointToLocal(eventData.pressPosition, pointerStartLocal_)) return;
    // Taking hold of a gliding content stops it at once.
    dragging_ = true;
    velocity_ = Vector2::zero;
    contentStart_ = content->AnchoredPosition();
    lastPosition_ = contentStart_;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* content = _content.Get();
    RectTransform* viewport = Viewport();
    if (!dragging_ || !content || !viewport) return;
    Vector2 local;
    if (!viewport->ScreenPointToLocal(eventData.position, local)) return;
    // Counted from the start of the drag, not from the last event. After pulling past an edge, the
    // content therefore moves again only when the pointer is back where the edge was reached.
    MoveContentTo(contentStart_ + (local - pointerStartLocal_), content->AnchoredPosition());
}

// velocity_ is left as it is, for LateUpdate to glide with.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::Update() {
    const Vector2 wheel = Input::MouseScrollDelta();
    if (wheel.x == 0 && wheel.y == 0) return;
    RectTransform* viewport = Viewport();
    if (!viewport || !viewport->ContainsScreenPoint(Input::MousePosition())) return;
    // A wheel turned away from the user shows what is above: the content moves down.
    ScrollBy({-wheel.x * _scrollSensitivity, -wheel.y * _scrollSensitivity});
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) return;
    const float dt = Time::UnscaledDeltaTime();
    // Avoids dividing by zero below. lastPosition_ stays too, so any movement counts towards the
    // next frame with a length.
    if (dt <= 0) return;
    const Vector2 position = content->AnchoredPosition();
    // A frame of 0.02 s gets a weight of 0.2, one of 0.1 s or longer replaces the average. Holding
    // still before letting go lets the speed die away.
    if (dragging_) {
        // The release speed: an average weighted towards the latest frames.
        velocity_ = Vector2::Lerp(velocity_, (position - lastPosition_) / dt, std::min(1.0f, dt * 10));
    } else if (_inertia && velocity_.SqrMagnitude() > STOP_SPEED * STOP_SPEED) {
        // The power makes the slowdown independent of the frame rate: at a rate of 0.135, two
        // steps of 0.5 s each keep about 0.367, together 0.135.
        velocity_ *= std::pow(_decelerationRate, dt);
        MoveContentTo(position + velocity_ * dt, position);
    } else {
        velocity_ = Vector2::zero;
    }
    // Read again, since MoveContentTo may have changed it.
    lastPosition_ = content->AnchoredPosition();
}

void ScrollRect::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_content", _content);
    visitor.Field("_viewport", _viewport);
    visitor.Field("_horizontal", _horizontal);
    visitor.Field("_vertical", _vertical);
    visitor.Field("_inertia", _inertia);
    visitor.Field("_decelerationRate", _decelerationRate);
    visitor.Field("_scrollSensitivity", _scrollSensitivity);
}

}  // namespace engine
