#pragma once
// A UI element that follows the pointer while dragged (EventSystem drag events, input phase), within
// limits of its local position. Positions are UiPosition's: world points are screen pixels on the
// enclosing canvas's plane, the local position is the anchored position.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class PointerEventData;
class RectTransform;
}  // namespace engine

namespace Crossway::UI {

class Dragable : public engine::Behaviour,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    static constexpr double FIRST_DRAG_EVENT_DELAY = 2.0;  // game seconds

    // Authored. Derive the limits from the sizes of the element and its parent when it starts: an
    // element larger than its parent pans until its edges meet the parent's.
    bool RetrieveMinMaxFromParentTransform = false;
    // Authored. Extra room (parent's local units) below the lower limit when the limits are derived.
    int TopBarSize = 200;
    // Authored unless derived: limits of the local position.
    int MinY = 0;
    int MaxY = 0;
    int MinX = 0;
    int MaxX = 0;
    // Authored. Multiplier of the pointer movement (which is also scaled by the frame's game delta).
    float MoveFactor = 3;
    // Authored. Maps one frame's scaled movement along an axis to the offset applied on that axis;
    // it must be authored over negative and positive movements (an empty curve moves nothing).
    engine::AnimationCurve DragCurve;
    // The enclosing canvas's rectangle; set when the element starts and at each drag's beginning.
    engine::Ref<engine::RectTransform> m_DraggingPlane;
    bool Dragging = false;
    engine::Vector3 LastMousePos;
    bool Interactable = true;
    // The first drag ever of this instance has begun (FirstMapDrag follows 2 s later, once).
    bool HasDragged = false;

    // The first component of type T on the object or its nearest ancestor with one; nullptr for a
    // missing object or when none has one.
    template <class T>
    static T* FindInParents(const engine::SceneObject* object) {
        for (; object; object = object->Parent()) {
            if (T* found = object->GetComponent<T>()) return found;
        }
        return nullptr;
    }

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    // Moves the element for one pointer event; a point off the canvas plane is ignored.
    void SetDraggedPosition(engine::PointerEventData& eventData);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    // The pointer's screen point on the plane of m_DraggingPlane; false when it cannot be placed.
    bool ScreenToPlane(const engine::Vector2& screen, engine::Vector3& world) const;
    void LookUpDraggingPlane();

private:
    engine::Routine RaiseFirstDragLater();
};

}  // namespace Crossway::UI
