#pragma once
// A debug read-out of the three values, "Friends 50 · Family 50 · Education 50", written every
// frame into the Text on the same object from the game manager's values. Empty while no game
// manager runs.
#include <string>

#include "engine/core/Behaviour.h"

namespace Crossway::UI {

class ValuesLabel : public engine::Behaviour {
public:
    // The read-out for the running game manager's values; "" without one.
    static std::string Describe();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Crossway::UI
