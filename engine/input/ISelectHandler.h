#pragma once
// Implemented by a component that wants to know when its object becomes the EventSystem's
// selected object (the keyboard focus, e.g. an input field being edited).
namespace engine {

class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

}  // namespace engine
