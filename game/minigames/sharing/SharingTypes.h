#pragma once
// Registers the score-sharing service of game/minigames/sharing under its own name.
void RegisterSharingTypes();
