#pragma once
// Implemented by a component that wants pointer events from the EventSystem. A press on its object
// moved past the drag threshold; called once, before the first OnDrag.
// Called in the input phase of the frame, before Update.
namespace engine {

class PointerEventData;

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
