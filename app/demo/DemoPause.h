#pragma once
// Pauses the game for a while in real time, as an overlay does: game time and the walker stand
// still, the real-time wait goes on. Part of the headless demo.
#include "engine/core/Behaviour.h"

class DemoPause : public engine::Behaviour {
public:
    DemoPause(double afterGameSeconds, double pauseRealSeconds) : after_(afterGameSeconds), pause_(pauseRealSeconds) {}

protected:
    void Start() override;

private:
    engine::Routine PauseOnce();
    double after_;
    double pause_;
};
