#pragma once
// Registers the character types under the names content uses: the components
// "MainCharacterController" and "CharacterAnimation", the asset "SpriteSet", and the customise
// methods (NextBoyHead ... NextGirlLowerBody) that buttons bind to. Safe to call more than once.
void RegisterCharacterTypes();
