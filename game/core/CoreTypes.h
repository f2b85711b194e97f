#pragma once
// Registers the classes of game/core under their own names: the content model's assets, the game
// manager, the screen manager and the scene flow, with the methods content binds to buttons.
void RegisterCoreTypes();
