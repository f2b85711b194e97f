#include "game/core/GameValue.h"

#include <algorithm>

namespace Crossway {

void GameValue::SetCurrentValue(int value) {
    if (currentValue <= 0 || currentValue >= 100) return;
    if (value == currentValue) return;
    // Listeners hear the requested value, so a change that overshoots a bound (95 + 10) does not
    // read as landing on it.
    OnValueChange.Invoke(value - currentValue, value);
    currentValue = std::clamp(value, 0, 100);
}

void GameValue::Restore(int value) { currentValue = std::clamp(value, 0, 100); }

}  // namespace Crossway
