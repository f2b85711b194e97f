#pragma once
// Registers the classes of game/anim under their own names: the interface motion components and
// sprite sequences, with the fade and play methods content calls.
void RegisterAnimTypes();
