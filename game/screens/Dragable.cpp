/*
 * Turns pointer drags into limited movement of a UI element. Start finds the canvas rectangle and
 * may derive the limits; OnBeginDrag records the first pointer point, and SetDraggedPosition then
 * moves the element by the change since LastMousePos and clamps the result. Because LastMousePos
 * carries over between events, a drag has to enter through OnBeginDrag.
 */
#include "game/screens/Dragable.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/anim/UiPosition.h"
#include "game/core/GameManager.h"

namespace Crossway::UI {
namespace {

engine::RectTransform* RectOf(const engine::SceneObject& object) {
    return dynamic_cast<engine::RectTransform*>(&object.GetTransform());
}

}  // namespace

void Dragable::LookUpDraggingPlane() {
    engine::Canvas* canvas = FindInParents<engine::Canvas>(&Owner());
    // Null without an enclosing canvas; ScreenToPlane then refuses each point and the element
    // stays put.
    m_DraggingPlane.Reset(canvas ? RectOf(canvas->Owner()) : nullptr);
}

void Dragable::Start() {
    LookUpDraggingPlane();
    if (!RetrieveMinMaxFromParentTransform) return;
    const engine::SceneObject* parent = Owner().Parent();
    const engine::RectTransform* parentRect = parent ? RectOf(*parent) : nullptr;
    const engine::RectTransform* ownRect = RectOf(Owner());
    if (!parentRect || !ownRect) {
        engine::Log::Warning("'" + Owner().Path() +
                             "': RetrieveMinMaxFromParentTransform needs a RectTransform on the element and on its "
                             "parent; the authored limits stay");
        return;
    }
    // The sums suit an element at least as large as its parent. Parent 800 x 600, element 1200 x
    // 1000: dW is -400, so x runs from -200 to 200; dH is -400 and a is 200, so with a TopBarSize
    // of 200 y runs from -400 to 200.
    const int dW = static_cast<int>(parentRect->Size().x - ownRect->Size().x);
    MinX = dW / 2;
    MaxX = -(dW / 2);
    const int dH = static_cast<int>(parentRect->Size().y - ownRect->Size().y);
    const int a = (-dH) / 2;
    MaxY = a;
    MinY = -(TopBarSize + a);
}

bool Dragable::ScreenToPlane(const engine::Vector2& screen, engine::Vector3& world) const {
    const engine::RectTransform* plane = m_DraggingPlane.Get();
    engine::Vector2 local;
    if (!plane || !plane->ScreenPointToLocal(screen, local)) return false;
    // NaN compares false with every limit, so it would slip through the clamping in
    // SetDraggedPosition and stay in the position.
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    const engine::Vector2 onPlane = plane->LocalToScreen(local);
    world = {onPlane.x, onPlane.y, UiPosition::World(*plane).z};
    return true;
}

void Dragable::OnBeginDrag(engine::PointerEventData& eventData) {
    if (!Interactable) return;
    if (!HasDragged) {
        HasDragged = true;
        StartRoutine(RaiseFirstDragLater());
    }
    Dragging = true;
    LookUpDraggingPlane();
    engine::Vector3 world;
    // Makes the first movement zero. Otherwise the element would be moved by the distance between
    // the end of the last drag and this press.
    if (ScreenToPlane(eventData.position, world)) LastMousePos = world;
    SetDraggedPosition(eventData);
}

void Dragable::OnDrag(engine::PointerEventData& eventData) {
    if (Interactable) SetDraggedPosition(eventData);
}

void Dragable::OnEndDrag(engine::PointerEventData& eventData) {
    (void)eventData;
    // Cleared whatever Interactable says, so an element disabled in mid-drag does not stay marked
    // as dragging.
    Dragging = false;
}

void Dragable::SetDraggedPosition(engine::PointerEventData& eventData) {
    engine::Vector3 p;
    if (!ScreenToPlane(eventData.position, p)) return;
    // 10 pixels at a MoveFactor of 3 and a frame of 0.02 s give 0.6 as input to DragCurve. At a
    // delta time of 0 the movement is 0, yet LastMousePos still advances, so the element does not
    // catch up afterwards.
    const engine::Vector3 delta = (p - LastMousePos) * MoveFactor * engine::Time::DeltaTime();
    LastMousePos = p;

    engine::Transform& transform = Owner().GetTransform();
    UiPosition::SetWorld(transform, UiPosition::World(transform) + engine::Vector3{DragCurve.Evaluate(delta.x),
                                                                                   DragCurve.Evaluate(delta.y), delta.z});
    // The move is made in world space but the limits are local, so the position is read back
    // before clamping.
    engine::Vector3 local = UiPosition::Local(transform);
    if (local.x < MinX) local.x = static_cast<float>(MinX);
    if (local.x > MaxX) local.x = static_cast<float>(MaxX);
    if (local.y < MinY) local.y = static_cast<float>(MinY);
    if (local.y > MaxY) local.y = static_cast<float>(MaxY);
    UiPosition::SetLocal(transform, local);
}

engine::Routine Dragable::RaiseFirstDragLater() {
    co_await engine::WaitForSeconds(FIRST_DRAG_EVENT_DELAY);
    GameManager::OnGameEvent.Invoke(GameEvent::FirstMapDrag);
}

void Dragable::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("RetrieveMinMaxFromParentTransform", RetrieveMinMaxFromParentTransform);
    visitor.Field("TopBarSize", TopBarSize);
    visitor.Field("MinY", MinY);
    visitor.Field("MaxY", MaxY);
    visitor.Field("MinX", MinX);
    visitor.Field("MaxX", MaxX);
    visitor.Field("MoveFactor", MoveFactor);
    visitor.Field("DragCurve", DragCurve);
}

}  // namespace Crossway::UI
