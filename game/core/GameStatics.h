#pragma once
// The game's process-wide statics -- single instances, the game flags, the player's character, the
// guide's record of shown tutorials, the static event channels -- outlive scenes and new games by
// design. Reset puts every one back to its value at process start, so the cases of a test program
// start alike whether they run one per process or all in one. The game itself never calls it.

namespace Crossway {

class GameStatics {
public:
    static void Reset();

    GameStatics() = delete;
};

}  // namespace Crossway
