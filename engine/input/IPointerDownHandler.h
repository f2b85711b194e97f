#pragma once
// Implemented by a component that wants pointer events from the EventSystem. A press landed on its
// object (or a child without its own handler).
// Called in the input phase of the frame, before Update.
namespace engine {

class PointerEventData;

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace engine
