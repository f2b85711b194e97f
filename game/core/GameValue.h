#pragma once
// One scored value, 0 to 100, starting at 50. A value that has reached either bound never changes
// again; a change raises OnValueChange(amount, requested value) before clamping.
#include "engine/core/Event.h"

namespace Crossway {

class GameValue {
public:
    using ValueChangeEvent = engine::Event<int, int>;

    ValueChangeEvent OnValueChange;

    int CurrentValue() const { return currentValue; }
    void SetCurrentValue(int value);
    // Sets the value (clamped to 0..100) as a saved game had it, with no rule and no event.
    void Restore(int value);

private:
    int currentValue = 50;
};

}  // namespace Crossway
