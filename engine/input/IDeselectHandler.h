#pragma once
// Implemented by a component that wants to know when its object stops being the EventSystem's
// selected object: another object was selected or a press landed elsewhere.
namespace engine {

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine
