#pragma once
// Registers the running game's classes of game/minigames/running under their own names, with the
// game-over buttons' methods for content that binds them itself.
void RegisterRunningTypes();
