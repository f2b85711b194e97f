#pragma once
// Implemented by a component that wants pointer events from the EventSystem. The drag that began on
// its object ended (released or cancelled).
// Called in the input phase of the frame, before Update.
namespace engine {

class PointerEventData;

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
