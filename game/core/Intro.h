#pragma once
// The intro scene's buttons: each loads a named scene at once, without the loading screen.
#include <string>

#include "engine/core/Behaviour.h"

class Intro : public engine::Behaviour {
public:
    // Queues the load for the end of this frame; an unknown name throws ArgumentError.
    void LoadScene(const std::string& name);
};
