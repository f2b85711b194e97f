#pragma once
// Walks its object along a closed route at a steady speed (world units per game second), one
// routine step per frame, and logs each arrival. Part of the headless demo.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class DemoWalker : public engine::Behaviour {
public:
    DemoWalker(std::vector<engine::Vector3> route, float speed) : route_(std::move(route)), speed_(speed) {}
    int Arrivals() const { return arrivals_; }

protected:
    void Start() override;

private:
    engine::Routine Walk();

    std::vector<engine::Vector3> route_;
    float speed_;
    int arrivals_ = 0;
};
