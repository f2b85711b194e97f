/*
 * Drives pointer events in one pass per frame: Process refreshes the hover, then walks the frame's
 * touches and sends each to Press, Move or Finish. A press lives in pointers_ from Press until
 * Finish, and its PointerEventData carries the remembered press and drag objects from one step to
 * the next. Each event ends in a handler call, and a handler may select, disable or end presses
 * itself, so state is stored before handlers are called and read again afterwards.
 */
#include "engine/input/EventSystem.h"

#include "engine/base/Log.h"
#include "engine/core/SceneChanges.h"
#include "engine/data/FieldVisitor.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDeselectHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerEnterHandler.h"
#include "engine/input/IPointerExitHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/input/ISelectHandler.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Set by the first instance to be enabled and cleared only when that same instance is disabled. A
// second instance enabled meanwhile does not take over by itself; its OnEnable has to run again.
EventSystem* current = nullptr;

}  // namespace

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

EventSystem* EventSystem::CurrentOrNull() { return current; }

void EventSystem::OnEnable() {
    if (current && current != this) {
        Log::Warning("a second EventSystem on '" + Path() + "' is ignored while the one on '" + current->Path() +
                     "' is enabled; keep one per world");
        return;
    }
    current = this;
    // Makes the next UpdateHover raycast even if neither the mouse nor the scene has changed since
    // this instance last looked.
    hoverSeen_ = false;
}

void EventSystem::OnDisable() {
    if (current != this) return;
    // Cleared before any handler runs: a Process loop that is under way then stops at its next
    // touch, and handlers called from here find no current system.
    current = nullptr;
    // Presses in progress end as if cancelled, so no handler is left mid-drag.
    while (!pointers_.empty()) Finish(pointers_.begin()->first, true);
    if (SceneObject* hovered = hovered_.Get()) {
        // Reset before the exit handler runs, so the object is no longer recorded as hovered
        // during the call.
        hovered_.Reset();
        PointerEventData data;
        ExecuteEvents::Execute<IPointerExitHandler>(hovered, "OnPointerExit",
                                                    [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
}

// The new choice is stored before either handler runs, so a handler may call this again. Example:
// A is selected and B is requested; A's OnDeselect selects C. The nested call stores C and sends
// it OnSelect, then the outer call finds C instead of B and sends B nothing.
void EventSystem::SetSelected(SceneObject* object) {
    SceneObject* old = selected_.Get();
    if (old == object) return;
    selected_.Reset(object);
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, "OnDeselect", [](IDeselectHandler& h) { h.OnDeselect(); });
    // A deselect handler may have selected something else; the newest choice stands.
    if (object && selected_.Get() == object) {
        ExecuteEvents::Execute<ISelectHandler>(object, "OnSelect", [](ISelectHandler& h) { h.OnSelect(); });
    }
}

SceneObject* EventSystem::RaycastTop(const Vector2& screen) const {
    // Made at the first raycast and kept for later ones; the member is mutable so that this const
    // method can fill it.
    if (!raycaster_) raycaster_ = std::make_unique<UiSystem>(Owner().GetWorld());
    // The first live graphic wins, so the result depends on RaycastAll listing the topmost one
    // first.
    for (Graphic* graphic : raycaster_->RaycastAll(screen)) {
        if (graphic && graphic->IsAlive()) return &graphic->Owner();
    }
    return nullptr;
}

void EventSystem::Process(const InputSystem& input) {
    if (current != this || !IsActiveAndEnabled()) return;
    UpdateHover(input);
    // A copy, so the loop below and the check for vanished presses work from the same list
    // whatever handlers do.
    const std::vector<Touch> touches = input.Touches();
    for (const Touch& touch : touches) {
        // A handler of an earlier touch may have disabled this system, which has already ended its
        // presses.
        if (current != this) return;
        if (touch.phase == TouchPhase::Began) {
            // A new press on an id still tracked ends the old one first; otherwise Press would
            // overwrite its entry and the old handlers would get neither OnPointerUp nor
            // OnEndDrag.
            if (pointers_.contains(touch.fingerId)) Finish(touch.fingerId, true);
            Press(touch);
            continue;
        }
        auto found = pointers_.find(touch.fingerId);
        // A touch with no tracked press, such as one that began before this system was enabled, is
        // ignored until its next Began.
        if (found == pointers_.end()) continue;
        // Shares ownership, because a handler called from Move can cause the map entry to be
        // erased while the data is in use.
        std::shared_ptr<PointerEventData> data = found->second;
        if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) {
            Move(*data, touch);
            continue;
        }
        data->position = touch.position;
        data->delta = touch.deltaPosition;
        // Release compares the click handler under the pointer with the one pressed, so the hit
        // must be taken at the release point, not at the last move.
        data->pointerCurrentRaycast.Reset(RaycastTop(touch.position));
        Finish(touch.fingerId, touch.phase == TouchPhase::Canceled);
    }
    // Presses whose touch vanished without an end are ended here.
    std::vector<int> vanished;
    // Ids are gathered first because Finish erases from pointers_, which would break this
    // iteration.
    for (const auto& [id, data] : pointers_) {
        bool present = false;
        for (const Touch& touch : touches) present = present || touch.fingerId == id;
        if (!present) vanished.push_back(id);
    }
    for (int id : vanished) Finish(id, true);
}

void EventSystem::Finish(int pointerId, bool cancelled) {
    auto found = pointers_.find(pointerId);
    // An id that is not tracked does nothing, so a press that a handler already ended is not ended
    // twice.
    if (found == pointers_.end()) return;
    // Off the map before the handlers run, so a handler that asks IsPointerPressed sees it released.
    std::shared_ptr<PointerEventData> data = std::move(found->second);
    pointers_.erase(found);
    Release(*data, cancelled);
}

void EventSystem::Press(const Touch& touch) {
    auto data = std::make_shared<PointerEventData>();
    data->pointerId = touch.fingerId;
    data->position = touch.position;
    data->pressPosition = touch.position;
    data->eligibleForClick = true;
    SceneObject* hit = RaycastTop(touch.position);
    data->pointerPressRaycast.Reset(hit);
    data->pointerCurrentRaycast.Reset(hit);
    // With nothing hit, the press is still tracked, but it has no press or drag object to notify.
    if (hit) {
        data->pointerPress.Reset(ExecuteEvents::FindHandlerObject<IPointerClickHandler>(hit));
        data->pointerDrag.Reset(ExecuteEvents::FindHandlerObject<IDragHandler>(hit));
    }
    // Stored before OnPointerDown, so handlers asking IsPointerPressed already get true.
    pointers_[touch.fingerId] = data;

    if (SceneObject* selected = selected_.Get()) {
        // Pressing the selected object (or inside it) keeps the focus; anywhere else drops it.
        bool insideSelected = false;
        // Climbs from the hit to the root. A press on empty space has no hit, the loop does not
        // run and the focus is dropped.
        for (SceneObject* object = hit; object; object = object->Parent()) insideSelected = insideSelected || object == selected;
        if (!insideSelected) SetSelected(nullptr);
    }
    if (!hit) return;
    SceneObject* downTarget = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(*data); });
    // OnPointerUp goes to the object that took OnPointerDown; without one, the click handler found
    // above stays remembered.
    if (downTarget) data->pointerPress.Reset(downTarget);
}

void EventSystem::Move(PointerEventData& data, const Touch& touch) {
    data.position = touch.position;
    data.delta = touch.deltaPosition;
    const bool moved = touch.phase == TouchPhase::Moved;
    if (moved) data.pointerCurrentRaycast.Reset(RaycastTop(touch.position));
    if (!data.dragging) {
        const float threshold = static_cast<float>(_pixelDragThreshold);
        // Compares squares to avoid a root. At the default of 10, a move of (6, 8) gives 36 + 64 =
        // 100, which is not below 100, so the drag begins; (6, 7) gives 85 and does not. A
        // threshold of 0 begins a drag even without movement.
        if ((data.position - data.pressPosition).SqrMagnitude() < threshold * threshold) return;
        // Set even when no drag handler was found, so a press that wandered this far does not
        // click.
        data.dragging = true;
        data.eligibleForClick = false;
        if (SceneObject* drag = data.pointerDrag.Get()) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, "OnBeginDrag",
                                                      [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        }
    }
    if (!moved) return;
    // Read again, since OnBeginDrag receives the data by reference and may have changed the drag
    // object.
    if (SceneObject* drag = data.pointerDrag.Get()) {
        ExecuteEvents::Execute<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::Release(PointerEventData& data, bool cancelled) {
    SceneObject* press = data.pointerPress.Get();
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (!cancelled && data.eligibleForClick && press) {
        // Finding no handler under the pointer gives null, which cannot equal press, so releasing
        // over empty space is no click.
        SceneObject* under = ExecuteEvents::FindHandlerObject<IPointerClickHandler>(data.pointerCurrentRaycast.Get());
        if (under == press) {
            ExecuteEvents::Execute<IPointerClickHandler>(press, "OnPointerClick",
                                                         [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
    if (data.dragging) {
        if (SceneObject* drag = data.pointerDrag.Get()) {
            ExecuteEvents::Execute<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        }
    }
}

void EventSystem::UpdateHover(const InputSystem& input) {
    const bool present = input.MousePresent();
    const Vector2 position = input.MousePosition();
    // Read before the raycast: what the enter and exit handlers change is seen next frame.
    const std::uint64_t changes = SceneChanges::Count();
    // Skips the raycast when all its recorded inputs are the same as last time.
    if (hoverSeen_ && present == hoverMousePresent_ && position.x == hoverMousePosition_.x &&
        position.y == hoverMousePosition_.y && changes == hoverSceneChanges_) {
        return;
    }
    hoverSeen_ = true;
    hoverMousePresent_ = present;
    hoverMousePosition_ = position;
    hoverSceneChanges_ = changes;
    SceneObject* now = nullptr;
    if (present) now = ExecuteEvents::FindHandlerObject<IPointerEnterHandler>(RaycastTop(position));
    SceneObject* before = hovered_.Get();
    // Compares handler objects, not graphics: moving between two children of one enter handler
    // sends no events.
    if (now == before) return;
    PointerEventData data;
    data.position = input.MousePosition();
    data.pointerCurrentRaycast.Reset(now);
    // Stored before the handlers run. The exit goes out before the enter, and both get the same
    // data, whose raycast field holds the new handler object.
    hovered_.Reset(now);
    if (before) ExecuteEvents::Execute<IPointerExitHandler>(before, "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    if (now) ExecuteEvents::Execute<IPointerEnterHandler>(now, "OnPointerEnter", [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_pixelDragThreshold", _pixelDragThreshold);
}

}  // namespace engine
