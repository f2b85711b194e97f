#pragma once
// Implemented by a component that wants pointer events from the EventSystem. The mouse came over
// its object (desktop hover).
// Called in the input phase of the frame, before Update.
namespace engine {

class PointerEventData;

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

}  // namespace engine
