#pragma once
// The minigames a choice or the launcher can start.
#include "engine/data/EnumInfo.h"

namespace Crossway {

ENGINE_ENUM(MiniGame, None = 0, RunningGame = 1, UterusGame = 2, STIGame = 3, Touching = 4)

}  // namespace Crossway
