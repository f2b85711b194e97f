#pragma once
// Implemented by a component that wants pointer events from the EventSystem. The press that went
// down on its object was released, wherever the pointer is now.
// Called in the input phase of the frame, before Update.
namespace engine {

class PointerEventData;

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace engine
