#pragma once
// Registers the classes of game/guide under their own names: the info window and the information
// screen, with the page buttons' methods, and the guiding character.
void RegisterGuideTypes();
