#pragma once
// Lets the player drag _content (a child of the viewport) about inside the viewport: the
// _viewport rectangle, or this object's own when unset. Only the enabled axes (_horizontal,
// _vertical) move, and the content never leaves the viewport's edges: a content larger than the
// viewport always covers it, a smaller one stays inside it. After a drag the content glides on
// with its release speed when _inertia is set, slowing by _decelerationRate (the part of the speed
// left after one second). The mouse wheel over the viewport scrolls by _scrollSensitivity canvas
// units a step. Drags on children without drag handlers of their own (e.g. buttons) move it too.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content.Reset(content); }
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport.Reset(viewport); }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool value) { _inertia = value; }
    // Canvas units per second.
    Vector2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vector2::zero; }

    // Moves the content by a distance in the viewport's units, on the enabled axes, kept in bounds.
    void ScrollBy(Vector2 delta);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void Fields(FieldVisitor& visitor) override;

protected:
    void Update() override;
    void LateUpdate() override;

private:
    // Sets the content's position (its anchored position) kept in bounds on the enabled axes.
    void MoveContentTo(Vector2 anchoredPosition, Vector2 from);
    // How far the content must move to be back in bounds, in the viewport's units.
    Vector2 BoundsOffset() const;

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 20;

    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStart_;
    Vector2 lastPosition_;  // the content's position at the last frame, for the release speed
    Vector2 velocity_;
};

}  // namespace engine
