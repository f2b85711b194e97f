#pragma once
// Registers the classes of game/screens under their own names: the screens the screen manager
// opens, their controls and the top bar, with the methods content binds to buttons and drags.
void RegisterScreensTypes();
