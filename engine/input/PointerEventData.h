#pragma once
// What the EventSystem knows about one pointer (a finger, or the mouse as touch 0) while it is
// pressed, passed to the pointer handlers. Positions are screen pixels from the bottom-left, y up.
// The same object is handed to every handler of one press, from OnPointerDown to OnPointerUp.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

class PointerEventData {
public:
    int pointerId = 0;  // the touch's fingerId
    Vector2 position;       // now
    Vector2 pressPosition;  // where the press went down
    Vector2 delta;          // movement since the last frame
    // The topmost object hit when the press went down.
    Ref<SceneObject> pointerPressRaycast;
    // The object whose handler took the press (the nearest one to the hit with a down or click handler).
    Ref<SceneObject> pointerPress;
    // The object with a drag handler found at press time, if any.
    Ref<SceneObject> pointerDrag;
    // The topmost object under the pointer now.
    Ref<SceneObject> pointerCurrentRaycast;
    // Past the drag threshold: a drag is on and no click will follow.
    bool dragging = false;
    bool eligibleForClick = false;

    // The current position in the rectangle's own space (pivot at 0, 0, canvas units); false when
    // the rectangle has no area.
    bool ScreenPointToLocal(const RectTransform& rect, Vector2& local) const;
};

}  // namespace engine
