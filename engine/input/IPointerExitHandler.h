#pragma once
// Implemented by a component that wants pointer events from the EventSystem. The mouse left its
// object, or the object stopped being under it.
// Called in the input phase of the frame, before Update.
namespace engine {

class PointerEventData;

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace engine
