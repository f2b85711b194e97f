#pragma once
// Marks the main camera, kept across scene loads. A camera brought by a later scene only hands its
// position to the surviving one and destroys its own object (when it is created). A new game
// destroys it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class MainCamera : public engine::Behaviour {
public:
    static engine::Ref<MainCamera> Instance;

protected:
    void Awake() override;
};
