#pragma once
// Registers the classes of game/character under their own names: the character model and its
// puppets, the sprite sets they wear and the character creation screen, with their button methods.
void RegisterCharacterTypes();
