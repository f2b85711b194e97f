#pragma once
// Implemented by a component that wants pointer events from the EventSystem. Each frame the pointer
// moves while a drag that began on its object goes on.
// Called in the input phase of the frame, before Update.
namespace engine {

class PointerEventData;

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
