#pragma once
// The input event system that serves every scene: the first one to start is kept across scene
// loads; a copy brought by a later scene destroys its own object. A new game destroys it.
#include "engine/core/Ref.h"
#include "engine/input/EventSystem.h"

class EventSystemPersist : public engine::EventSystem {
public:
    static engine::Ref<EventSystemPersist> Instance;

protected:
    // A copy does not try to become the current event system in the frame before it goes.
    void OnEnable() override;
    void Start() override;

private:
    bool IsCopy() const { return Instance && Instance.Get() != this; }
};
