#pragma once
// Turns pointer input into events on UI objects. One per world, on any object; while it is active
// and enabled it is the current one, and the InputSystem runs it in the input phase of each frame,
// right after the frame's input is applied (so handlers run before any Update).
//
// For each touch (the mouse's left button is touch 0) it raycasts the UI under the pointer and
// takes only the topmost graphic hit. Events go to the components implementing the handler
// interface on the hit object, or on its nearest parent that has one:
//   press     OnPointerDown on the nearest down handler; the nearest click and drag handlers are
//             remembered; a press elsewhere than the selected object deselects it
//   move      once the pointer is _pixelDragThreshold pixels or more from the press: OnBeginDrag,
//             then OnDrag each frame it moves, on the drag handler remembered; no click follows
//   release   OnPointerUp on the object that took the press; OnPointerClick when the click handler
//             under the pointer is the one remembered and no drag began; OnEndDrag if one began
// A cancelled touch gets OnPointerUp and OnEndDrag but no click. The mouse also gets OnPointerEnter
// and OnPointerExit as it moves over handlers, or as handlers come and go under it; the hover
// raycast runs only in frames after the mouse moved, appeared or went, or the scene changed
// (SceneChanges), so a graphic whose hit area changes otherwise must note a change. Only active and
// enabled behaviours get events. Raycasts see the UI of the whole world, in the order UiSystem
// draws it.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEventData.h"

namespace engine {

class InputSystem;
class UiSystem;
struct Touch;

class EventSystem : public Behaviour {
public:
    static constexpr int DEFAULT_DRAG_THRESHOLD = 10;

    EventSystem();
    ~EventSystem() override;

    // The active and enabled one, or nullptr.
    static EventSystem* CurrentOrNull();

    // The object with the keyboard focus, or nullptr.
    SceneObject* CurrentSelected() const { return selected_.Get(); }
    // Moves the focus: OnDeselect on the old object's handlers, then OnSelect on the new one's.
    // Selecting the object already selected does nothing.
    void SetSelected(SceneObject* object);

    int PixelDragThreshold() const { return _pixelDragThreshold; }
    void SetPixelDragThreshold(int pixels) { _pixelDragThreshold = pixels; }

    // Whether a press is being tracked on the given pointer (fingerId).
    bool IsPointerPressed(int pointerId) const { return pointers_.contains(pointerId); }
    // The topmost raycast hit under a screen point, or nullptr.
    SceneObject* RaycastTop(const Vector2& screen) const;

    // One frame of pointer events from the input's touches; called by the InputSystem.
    void Process(const InputSystem& input);

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Press(const Touch& touch);
    void Move(PointerEventData& data, const Touch& touch);
    void Release(PointerEventData& data, bool cancelled);
    // Takes the press off the map and ends it; a handler may touch the map meanwhile.
    void Finish(int pointerId, bool cancelled);
    void UpdateHover(const InputSystem& input);

    int _pixelDragThreshold = DEFAULT_DRAG_THRESHOLD;
    Ref<SceneObject> selected_;
    Ref<SceneObject> hovered_;  // the enter handler the mouse is over
    // What the last hover raycast saw; hoverSeen_ false until there is one.
    bool hoverSeen_ = false;
    bool hoverMousePresent_ = false;
    Vector2 hoverMousePosition_;
    std::uint64_t hoverSceneChanges_ = 0;
    mutable std::unique_ptr<UiSystem> raycaster_;  // answers raycasts for the owner's world
    // Presses in progress by fingerId; shared so that a handler's data outlives a change to the map.
    std::map<int, std::shared_ptr<PointerEventData>> pointers_;
};

}  // namespace engine
