#pragma once
// Puts its object's transform on the animation system's wiggle list while it is enabled, so it
// wiggles now and then to draw the eye (on a control, only while it can be pressed). The system
// must exist before a Wiggle is enabled (enabling one without it logs the system's error).
#include "engine/core/Behaviour.h"

class Wiggle : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
