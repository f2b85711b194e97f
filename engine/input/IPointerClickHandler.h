#pragma once
// Implemented by a component that wants pointer events from the EventSystem. A press and release on
// its object that never moved past the drag threshold.
// Called in the input phase of the frame, before Update.
namespace engine {

class PointerEventData;

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine
