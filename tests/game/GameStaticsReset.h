#pragma once
// Included once in a game test program (by its rig): every HeadlessRunner the program makes starts
// and ends with the game's statics as at process start.
#include "engine/testing/HeadlessRunner.h"
#include "game/core/GameStatics.h"

namespace gametest {

inline const bool GAME_STATICS_RESET_BY_EVERY_RUNNER = [] {
    engine::HeadlessRunner::AddReset(&Crossway::GameStatics::Reset);
    return true;
}();

}  // namespace gametest
